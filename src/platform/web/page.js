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
  function storageLost(why) {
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
      if (error) return storageLost(error.message || String(error));
      if (storage.again) { storage.again = false; persist(); }
    });
  }
  function loadFolder() {
    FS.mkdir('/data');
    try {
      FS.mount(IDBFS, {}, '/data');
    } catch (error) {
      return storageLost(error.message || String(error));
    }
    addRunDependency('blocks-data');
    FS.syncfs(true, (error) => {
      if (error) storageLost(error.message || String(error));
      removeRunDependency('blocks-data');
    });
  }
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  window.Module = {
    canvas: canvas,
    arguments: gameArguments(),
    preRun: [loadFolder],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    blocksPersist: persist,
    blocksQuit: () => tell('Thanks for playing! Reload the page to play again.'),
    onAbort: (what) => tell('The game stopped: ' + what),
  };
  addEventListener('pagehide', () => persist());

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
