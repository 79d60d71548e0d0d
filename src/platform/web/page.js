// Starts the game in the page: the data folder kept in IndexedDB, the game's options from the
// address, sound unlocked at the first touch, the browser's back as the game's back key.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const notice = document.getElementById('notice');

  // Shown once; the game goes on under it.
  function tell(text) {
    notice.querySelector('span').textContent = text;
    notice.style.display = 'block';
    notice.querySelector('button').onclick = () => { notice.style.display = 'none'; };
  }

  // ?scores=URL (the score service), ?config=URL (remote configuration), ?seed=N, ?ads=BEHAVIOUR.
  function gameArguments() {
    const query = new URLSearchParams(location.search);
    const args = ['--data-dir', '/data', '--assets', '/assets'];
    const options = { scores: '--scores-url', config: '--remote-config', seed: '--seed', ads: '--demo-ads' };
    for (const [name, option] of Object.entries(options)) {
      const value = query.get(name);
      if (value) args.push(option, value);
    }
    if (query.has('autoplay')) args.push('--autoplay');
    return args;
  }

  // The folder lives in memory; copies to IndexedDB run one at a time, the last asked for last.
  const storage = { works: true, copying: false, again: false, told: false };
  function storageLost(error) {
    const why = error.message || String(error);
    console.warn('blocks: the browser does not keep this game\'s data (' + why + '); playing on memory');
    storage.works = false;
    if (!storage.told) {
      storage.told = true;
      tell('This browser does not keep your progress here (private mode or no space): it is lost when the page closes.');
    }
  }
  function persist() {
    if (!storage.works) return;
    if (storage.copying) { storage.again = true; return; }
    storage.copying = true;
    FS.syncfs(false, (error) => {
      storage.copying = false;
      if (error) return storageLost(error);
      if (storage.again) { storage.again = false; persist(); }
    });
  }
  function loadFolder() {
    FS.mkdir('/data');
    try {
      FS.mount(IDBFS, {}, '/data');
    } catch (error) {
      return storageLost(error);
    }
    addRunDependency('blocks-data');
    FS.syncfs(true, (error) => {
      if (error) storageLost(error);
      removeRunDependency('blocks-data');
    });
  }
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  // The phone's keyboard, for the game's text inputs: what is typed into the field goes to the
  // game as typed text. One character stays in the field so that Backspace has something to
  // delete (phones' keyboards send no key for it otherwise); compositions go when committed.
  const field = document.getElementById('keyboard');
  const kKept = ' ';
  const keyboard = { wanted: false, composing: false };
  function resetField() {
    field.value = kKept;
    field.setSelectionRange(kKept.length, kKept.length);
  }
  function takeField() {
    const value = field.value;
    if (value.length < kKept.length) {
      Module._blocks_edit_key(1);
    } else if (value !== kKept) {
      const text = value.startsWith(kKept) ? value.slice(kKept.length) : value;
      if (text) Module.ccall('blocks_typed_text', null, ['string'], [text]);
    }
    resetField();
  }
  function showKeyboard(shown) {
    keyboard.wanted = shown;
    if (shown) {
      resetField();
      field.focus({ preventScroll: true });
    } else {
      field.blur();
    }
  }
  field.addEventListener('compositionstart', () => { keyboard.composing = true; });
  field.addEventListener('compositionend', () => { keyboard.composing = false; takeField(); });
  field.addEventListener('input', () => { if (!keyboard.composing) takeField(); });
  // The field's keys are the field's: SDL listens on the window and would type them again.
  for (const type of ['keydown', 'keypress', 'keyup']) {
    field.addEventListener(type, (event) => {
      event.stopPropagation();
      if (type !== 'keydown') return;
      if (event.key === 'Enter') { event.preventDefault(); Module._blocks_edit_key(2); }
      if (event.key === 'Escape') { event.preventDefault(); Module._blocks_back_key(); }
    });
  }
  // A tap on the game gives the field back its focus while the game still edits text.
  canvas.addEventListener('pointerup', () => {
    if (keyboard.wanted && document.activeElement !== field) field.focus({ preventScroll: true });
  });

  window.Module = {
    canvas: canvas,
    arguments: gameArguments(),
    preRun: [loadFolder],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    blocksPersist: persist,
    blocksKeyboard: showKeyboard,
    blocksQuit: () => tell('Thanks for playing! Reload the page to play again.'),
    onAbort: (what) => tell('The game stopped: ' + what),
  };

  // Browsers keep sound locked until the player touches the page.
  function unlockSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running') context.resume().catch(() => {});
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) addEventListener(type, unlockSound, { capture: true });

  // One entry of the history stands for the game; going back from it is the back key.
  history.replaceState({ blocks: 'root' }, '');
  history.pushState({ blocks: 'game' }, '');
  addEventListener('popstate', () => {
    history.pushState({ blocks: 'game' }, '');
    if (Module._blocks_back_key) Module._blocks_back_key();
  });

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('service-worker.js').catch((error) => console.warn('blocks: no offline copy: ' + error));
  }
})();
