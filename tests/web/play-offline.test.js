// The game on an emulated phone, played through with touch: the consent notice, the tutorial's
// two drags, normal play until a line clears and the score rises, a reload that brings back
// the unfinished game at the same position with the same best, sound running after the first
// touch, and a start with no network from the service worker's copy.
//   node tests/web/play-offline.test.js SITE_FOLDER
// With BLOCKS_WRITE_SCREENSHOTS=1 the stages are also written to docs/screenshots/web-*.png.
'use strict';
const assert = require('assert');
const path = require('path');
const phoneLib = require('./lib/phone');
const screen = require('./lib/game-screen');
const { serveSite } = require('./lib/site-server');

const { waitFor, capture, frames, Finger } = phoneLib;
const day = phoneLib.themeColours('Day');
const night = phoneLib.themeColours('Night');
// Where the screens' templates put what the test taps.
const kAgree = { x: -110, y: -320 };  // the consent notice's button, left of its label
const kMenuTheme = { x: 162, y: 255 };
const kMenuResume = { x: -100, y: 160 };
const kMenuHome = { x: -100, y: -50 };
const kConfirmYes = { x: -110, y: -130 };
const kHomeRanks = { x: -51, y: -384 };  // the second of four round buttons (no update waiting)
const kHomeTheme = { x: -216, y: 440 };
const kHomeName = { x: 153, y: -384 };  // the fourth of the four round buttons
const kNameInput = { x: 0, y: 10 };  // the name editor's text input, on its card
const kMaxMoves = 30;

function stage(name) {
  console.log(`-- ${name}`);
}

// A frame worth keeping: not blank, a good part of it the day theme's `ground` (the screen's
// background unless a panel covers it), and the colours a stage is known by each showing.
function assertThemed(frame, what, colours, ground = 'BackGround', theme = day) {
  assert.ok(frame.distinctColours() >= 8, `${what}: the frame is blank or one colour`);
  assert.ok(frame.share(theme[ground]) > 0.2, `${what}: ${ground} ${theme[ground]} covers ${frame.share(theme[ground])}`);
  for (const id of colours) {
    assert.ok(frame.share(theme[id], 10) > 0.002, `${what}: no ${id} ${theme[id]} in the frame`);
  }
}

async function keep(page, name) {
  if (process.env.BLOCKS_WRITE_SCREENSHOTS !== '1') return;
  await phoneLib.saveScreenshot(page, path.join(phoneLib.kSource, 'docs', 'screenshots', `web-${name}.png`));
}

let phone = null;

// Stops every wait at once when the page has thrown: the game is gone.
function settledScreen(page, apart = 6, theme = day) {
  if (phone) phone.assertRunning();
  return screen.settledScreen(page, theme, apart);
}

function describe(read) {
  return `board\n${screen.boardText(read.board)}\npieces ${JSON.stringify(read.pieces)}`;
}

function taken(board) {
  return board.flat().reduce((a, b) => a + b, 0);
}

async function main(site) {
  const server = await serveSite(site);
  phone = await phoneLib.launchPhone('play');
  const { page } = phone;
  const finger = new Finger(phone);
  const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  try {
    stage('first visit: the consent notice');
    await page.goto(server.url);
    const consent = await waitFor('the consent notice with its agree button', async () => {
      const frame = await phoneLib.settledFrame(page);
      return phoneLib.distance(frame.colourAt(kAgree.x, kAgree.y), day.Button_Positive) < 20 && frame.distinctColours() >= 8 ? frame : null;
    });
    assertThemed(consent, 'consent', ['Button_Positive', 'Text']);
    assert.notStrictEqual(await audioState(), 'running', 'sound plays before any touch');
    await keep(page, 'consent');

    stage('agree: the first touch unlocks the sound');
    await finger.tap(consent.toCss(kAgree.x, kAgree.y));
    await waitFor('the sound context running after the first touch', async () => (await audioState()) === 'running');

    stage('the tutorial');
    let now = await screen.playTutorial(page, finger, day, async (index, shown) => {
      if (index > 0) return;
      assertThemed(shown.frame, 'tutorial', ['Block_BackGround', 'Board']);
      await keep(page, 'tutorial');
    });

    stage('normal play until a line clears and the score rises');
    const scoreAtStart = now.frame.region(screen.kScore.x, screen.kScore.y, screen.kScore.width, screen.kScore.height);
    let cleared = false;
    for (let move = 0; move < kMaxMoves && !cleared; ++move) {
      const choice = screen.chooseMove(now.board, now.pieces);
      assert.ok(choice, `no piece fits the board:\n${screen.boardText(now.board)}`);
      const expected = screen.place(now.board, choice.piece, choice.x, choice.y);
      await screen.dragPiece(finger, now.frame, choice.slot, choice.piece, choice.x, choice.y);
      const after = await waitFor(`the piece of slot ${choice.slot} on cell (${choice.x}, ${choice.y})`, async () => {
        const read = await settledScreen(page);
        const placed = JSON.stringify(read.board) === JSON.stringify(expected);
        const clearedNow = choice.clears > 0 && taken(read.board) < taken(expected);
        return (placed || clearedNow) && !read.pieces[choice.slot] || read.pieces.every(Boolean) && (placed || clearedNow) ? read : null;
      }, 20000);
      cleared = choice.clears > 0;
      now = after;
    }
    assert.ok(cleared, `no line cleared in ${kMaxMoves} moves`);
    const playing = await waitFor('the score risen', async () => {
      const frame = await capture(page);
      const score = frame.region(screen.kScore.x, screen.kScore.y, screen.kScore.width, screen.kScore.height);
      return phoneLib.regionDifference(score, scoreAtStart) > 0.01 ? frame : null;
    });
    assertThemed(playing, 'game', ['Block_BackGround', 'Game_Score']);
    await keep(page, 'game');

    stage('reload: the unfinished game comes back');
    await waitFor('the data folder copied to IndexedDB', () => phoneLib.storedAsInMemory(page));
    const beforeReload = await settledScreen(page, 90);
    console.log(`before the reload: ${describe(beforeReload)}`);
    await page.reload();
    const backAfterReload = await waitFor('the same board, pieces and best after the reload', async (note) => {
      const read = await settledScreen(page);
      const bestDiffers = phoneLib.regionDifference(read.best, beforeReload.best);
      const scoreDiffers = phoneLib.regionDifference(read.score, beforeReload.score);
      note(`${describe(read)}\nbest line differs in ${bestDiffers}, score line in ${scoreDiffers}`);
      return JSON.stringify(read.board) === JSON.stringify(beforeReload.board) &&
        JSON.stringify(read.pieces) === JSON.stringify(beforeReload.pieces) && bestDiffers < 0.01 && scoreDiffers < 0.01 ? read : null;
    });
    assertThemed(backAfterReload.frame, 'reloaded game', ['Block_BackGround', 'Game_Score']);

    stage('offline: the service worker starts the game');
    await waitFor('the page controlled by the service worker', () => page.evaluate(() => navigator.serviceWorker.controller !== null));
    await waitFor('the data folder copied to IndexedDB', () => phoneLib.storedAsInMemory(page));
    await server.stop();
    await phone.context.setOffline(true);
    const document = await page.reload();
    assert.ok(document && document.fromServiceWorker(), 'the page did not come from the service worker');
    const offline = await waitFor('the same game started with no network', async () => {
      const read = await settledScreen(page);
      return JSON.stringify(read.board) === JSON.stringify(beforeReload.board) ? read : null;
    });
    assertThemed(offline.frame, 'offline game', ['Block_BackGround', 'Game_Score']);

    stage('the browser\'s back is the back key: the game pauses');
    await page.goBack().catch(() => {});  // the page stays: it pushes its entry again
    const paused = await waitFor('the in-game menu after going back', async () => {
      const frame = await phoneLib.settledFrame(page);
      return frame.share(day.Menu_Resume, 10) > 0.005 ? frame : null;
    });
    assertThemed(paused, 'in-game menu', ['Menu_Resume', 'Button_Secondary'], 'Panel');
    await keep(page, 'menu');

    stage('the night theme, home and the rankings');
    await finger.tap(paused.toCss(kMenuTheme.x, kMenuTheme.y));
    const menuAtNight = await waitFor('the in-game menu in the night theme', async () => {
      const frame = await phoneLib.settledFrame(page);
      return frame.share(night.Panel) > 0.3 ? frame : null;
    });
    await finger.tap(menuAtNight.toCss(kMenuResume.x, kMenuResume.y));
    const gameAtNight = await waitFor('the same game again, at night', async () => {
      const read = await settledScreen(page, 6, night);
      return JSON.stringify(read.board) === JSON.stringify(beforeReload.board) ? read : null;
    });
    assertThemed(gameAtNight.frame, 'game at night', ['Block_BackGround', 'Game_Score'], 'BackGround', night);
    await keep(page, 'game-night');
    // Home from the menu ends the game, after a question.
    await page.goBack().catch(() => {});
    const menuAgain = await waitFor('the in-game menu again', async () => {
      const frame = await phoneLib.settledFrame(page);
      return frame.share(night.Panel) > 0.3 ? frame : null;
    });
    await finger.tap(menuAgain.toCss(kMenuHome.x, kMenuHome.y));
    await waitFor('the question before going home', async () => (await phoneLib.settledFrame(page)).share(night.Button_Primary, 10) > 0.01);
    await finger.tap(menuAgain.toCss(kConfirmYes.x, kConfirmYes.y));
    const homeAtNight = await waitFor('the home screen at night', async () => {
      const frame = await phoneLib.settledFrame(page);
      return frame.share(night.Home_Band) > 0.1 && frame.share(night.BackGround) > 0.2 ? frame : null;
    });
    assertThemed(homeAtNight, 'home at night', ['Home_Band', 'Text'], 'BackGround', night);
    await keep(page, 'home-night');
    await finger.tap(homeAtNight.toCss(kHomeTheme.x, kHomeTheme.y));
    const home = await waitFor('the home screen in the day theme', async () => {
      const frame = await phoneLib.settledFrame(page);
      return frame.share(day.Home_Band) > 0.1 && frame.share(day.BackGround) > 0.2 ? frame : null;
    });
    assertThemed(home, 'home', ['Home_Band', 'Text'], 'BackGround');
    await keep(page, 'home');

    stage('the name editor takes a name from the phone keyboard');
    await finger.tap(home.toCss(kHomeName.x, kHomeName.y));
    await waitFor('the name editor', async () => (await phoneLib.settledFrame(page)).share(day.Panel) > 0.1);
    await finger.tap(home.toCss(kNameInput.x, kNameInput.y));
    // A phone shows its keyboard only for a focused field of the page.
    await waitFor('the page\'s keyboard field focused for the text input', async () =>
      (await page.evaluate(() => document.activeElement && document.activeElement.id)) === 'keyboard');
    await page.keyboard.type('Webby');
    await page.keyboard.press('Enter');
    await waitFor('the typed name stored', async () => page.evaluate(() => ['/data/settings.db', '/data/settings.db-wal'].some((file) => {
      try {
        return new TextDecoder('latin1').decode(FS.readFile(file)).includes('Webby');
      } catch (error) {
        return false;
      }
    })));
    await waitFor('the keyboard field let go once the editor closed', async () =>
      (await page.evaluate(() => document.activeElement && document.activeElement.id)) !== 'keyboard');
    await waitFor('home again', async () => (await phoneLib.settledFrame(page)).share(day.Home_Band) > 0.1);
    await finger.tap(home.toCss(kHomeRanks.x, kHomeRanks.y));
    const ranking = await waitFor('the rankings over the home screen', async () => {
      const frame = await phoneLib.settledFrame(page);
      return frame.share(day.Panel) > 0.4 ? frame : null;
    });
    assertThemed(ranking, 'rankings', ['Text'], 'Panel');
    await keep(page, 'ranking');
  } catch (error) {
    const shot = path.join(require('os').tmpdir(), `blocks-web-failure-${process.pid}.png`);
    await phoneLib.saveScreenshot(page, shot).catch(() => {});
    console.error(`the page at the failure: ${shot}`);
    throw error;
  } finally {
    console.log(phone.log.filter((line) => !line.includes('GL Driver') && !line.includes('ScriptProcessorNode')).join('\n'));
    await phone.close();
    await server.stop();
  }
}

main(phoneLib.siteOrSkip(process.argv[2] || path.join(phoneLib.kSource, 'build-web', 'site'))).then(
  () => console.log('passed'),
  (error) => {
    console.error(error && error.stack ? error.stack : error);
    process.exit(1);
  });
