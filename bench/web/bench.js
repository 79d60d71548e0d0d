// The web build in headless chromium on an emulated phone (make bench-web):
//   - load to the first drawn frame (the end of the game's first main-loop pass, from the
//     navigation's start), on a first visit from a fresh profile and on a start from the
//     service worker's copy;
//   - the game's CPU time per frame on the game screen while a finger drags a piece (from the
//     main loop's pre- to its post-hook);
//   - what a first visit downloads: every file, raw and compressed (gzip -9), and what a
//     host serving gzip and revalidation (as tools/web/serve.py) sent in all.
//   node bench/web/bench.js SITE_FOLDER [TRIALS]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const phoneLib = require('../../tests/web/lib/phone');
const screen = require('../../tests/web/lib/game-screen');
const { serveSite } = require('../../tests/web/lib/site-server');

const day = phoneLib.themeColours('Day');
const kAgree = { x: -110, y: -320 };
const kDrags = 6;
const kMovesPerDrag = 90;

// Times each pass of the game's main loop. The page sets `Module` itself; its hooks are added
// as it does.
function timeMainLoop() {
  const record = { firstFrameAt: null, recording: false, frames: [] };
  window.__blocksBench = record;
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: (value) => {
      module = value;
      let began = 0;
      value.preMainLoop = () => { began = performance.now(); };
      value.postMainLoop = () => {
        const now = performance.now();
        if (record.firstFrameAt === null) record.firstFrameAt = now;
        if (record.recording) record.frames.push(now - began);
      };
    },
  });
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function quantile(values, q) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

async function firstFrame(page) {
  return phoneLib.waitFor('the first drawn frame', () => page.evaluate(() => window.__blocksBench && window.__blocksBench.firstFrameAt));
}

async function offlineCopyReady(page) {
  await phoneLib.waitFor('the service worker installed with its copy', () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return Boolean(registration && registration.active);
  }));
}

// A first visit from a fresh profile, then starts from the service worker; the first trial
// also tells what the visit downloaded.
async function loadTimes(site, trials) {
  const firstVisits = [], fromWorker = [];
  let downloaded = null;
  for (let trial = 0; trial < trials; ++trial) {
    const server = await serveSite(site);
    const phone = await phoneLib.launchPhone('bench-load');
    try {
      await phone.context.addInitScript(timeMainLoop);
      await phone.page.goto(server.url);
      firstVisits.push(await firstFrame(phone.page));
      await offlineCopyReady(phone.page);
      if (trial === 0) downloaded = server.served.slice();
      const document = await phone.page.reload();
      if (!document.fromServiceWorker()) throw new Error('the reload did not come from the service worker');
      fromWorker.push(await firstFrame(phone.page));
    } finally {
      await phone.close();
      await server.stop();
    }
  }
  return { firstVisits, fromWorker, downloaded };
}

// Frame times while a finger drags a piece over the board and back to its slot, in the game
// that follows the tutorial.
async function dragFrames(site) {
  const server = await serveSite(site);
  const phone = await phoneLib.launchPhone('bench-drag');
  try {
    await phone.context.addInitScript(timeMainLoop);
    const { page } = phone;
    const finger = new phoneLib.Finger(phone);
    await page.goto(server.url);
    const consent = await phoneLib.waitFor('the consent notice', async () => {
      const frame = await phoneLib.settledFrame(page);
      return phoneLib.distance(frame.colourAt(kAgree.x, kAgree.y), day.Button_Positive) < 20 ? frame : null;
    });
    await finger.tap(consent.toCss(kAgree.x, kAgree.y));
    const game = await screen.playTutorial(page, finger, day);
    const slot = game.pieces.findIndex(Boolean);
    const start = game.frame.toCss(screen.slotCentre(slot).x, screen.slotCentre(slot).y);
    const centre = game.frame.toCss(screen.kBoard.x, screen.kBoard.y - 100);
    const frames = [];
    for (let drag = 0; drag < kDrags; ++drag) {
      await page.evaluate(() => { window.__blocksBench.frames = []; window.__blocksBench.recording = true; });
      await finger.send('touchStart', start);
      for (let move = 1; move <= kMovesPerDrag; ++move) {
        const angle = (move / kMovesPerDrag) * 2 * Math.PI;
        const reach = Math.min(1, move / 15);  // up from the slot, then round the board
        await finger.send('touchMove', {
          x: start.x + (centre.x + 110 * Math.cos(angle) - start.x) * reach,
          y: start.y + (centre.y + 110 * Math.sin(angle) - start.y) * reach,
        });
        await phoneLib.frames(page, 1);
      }
      await finger.send('touchMove', start);
      await phoneLib.frames(page, 1);
      await finger.send('touchEnd', start);
      frames.push(...await page.evaluate(() => { window.__blocksBench.recording = false; return window.__blocksBench.frames; }));
      await phoneLib.frames(page, 30);  // the piece glides back
    }
    return frames;
  } finally {
    await phone.close();
    await server.stop();
  }
}

function sizes(site, downloaded) {
  const rows = [];
  const names = [...new Set(downloaded.map((entry) => entry.file))].sort();
  for (const file of names) {
    const bytes = fs.readFileSync(path.join(site, file));
    const answers = downloaded.filter((entry) => entry.file === file);
    rows.push({
      file, raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length,
      full: answers.filter((entry) => entry.status === 200).length,
      revalidated: answers.filter((entry) => entry.status === 304).length,
      sent: answers.reduce((sum, entry) => sum + entry.bytes, 0),
    });
  }
  return rows;
}

const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;
const mib = (bytes) => `${(bytes / 1048576).toFixed(2)} MiB`;
const ms = (value) => `${value.toFixed(value < 10 ? 2 : 0)} ms`;

async function main(site, trials) {
  const loads = await loadTimes(site, trials);
  const frames = await dragFrames(site);
  const files = sizes(site, loads.downloaded);
  const total = (key) => files.reduce((sum, row) => sum + row[key], 0);

  console.log(`\nweb build ${site}, headless chromium, 390 x 844 at 3 device pixels, ${trials} trials\n`);
  console.log('| measure | median | worst | target |');
  console.log('|---|---|---|---|');
  console.log(`| load to first drawn frame, first visit | ${ms(median(loads.firstVisits))} | ${ms(Math.max(...loads.firstVisits))} | ≤ 1500 ms |`);
  console.log(`| load to first drawn frame, from the service worker | ${ms(median(loads.fromWorker))} | ${ms(Math.max(...loads.fromWorker))} | ≤ 1500 ms |`);
  console.log(`| frame CPU time during a drag (${frames.length} frames; p95 ${ms(quantile(frames, 0.95))}) | ${ms(median(frames))} | ${ms(Math.max(...frames))} | median ≤ 4 ms |`);
  console.log(`| first visit download, gzip -9 of each file | ${mib(total('gzip'))} | | ≤ 3 MiB |`);
  console.log(`| first visit, bytes sent by a gzip-serving host (service worker included) | ${mib(total('sent'))} | | |`);
  console.log('\n| file | raw | gzip -9 | first visit: sent whole / revalidated (304) | bytes sent |');
  console.log('|---|---|---|---|---|');
  for (const row of files) console.log(`| ${row.file} | ${kib(row.raw)} | ${kib(row.gzip)} | ${row.full} / ${row.revalidated} | ${kib(row.sent)} |`);
  console.log(`| all | ${kib(total('raw'))} | ${kib(total('gzip'))} | | ${kib(total('sent'))} |`);
}

const [site, trials] = process.argv.slice(2);
main(phoneLib.siteOrSkip(site || path.join(phoneLib.kSource, 'build-web', 'site')), Number(trials) || 5).catch((error) => {
  console.error(error && error.stack ? error.stack : error);
  process.exit(1);
});
