// Debian's chromium as a phone (390 x 844 CSS pixels at three device pixels each, touch), with a
// profile of its own so that IndexedDB and the service worker last across reloads; what the
// tests read from the game's frames (pixels of the 540 x 960 layout, letterboxed into the
// canvas) and how they touch it (whole touch sequences through the DevTools protocol).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = requireOrSkip('playwright-core');
const { decodePng } = require('./png');

function requireOrSkip(name) {
  try {
    return require(name);
  } catch (error) {
    console.log(`skipped: ${name} is not installed (npm ci)`);
    process.exit(77);
  }
}

const kSource = path.resolve(__dirname, '..', '..', '..');
const kLayout = { width: 540, height: 960 };
const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function chromiumPath() {
  return process.env.BLOCKS_CHROMIUM || '/usr/bin/chromium';
}

// A fresh profile in a temporary folder; `close` removes it.
async function launchPhone(label) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `blocks-web-${label}-`));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    ...kPhone,
  });
  // Headless chromium lets any page play sound; a phone keeps every audio context suspended
  // until the player touches the page, and so does this one.
  await context.addInitScript(() => {
    const Native = window.AudioContext || window.webkitAudioContext;
    if (!Native) return;
    class LockedUntilTouched extends Native {
      constructor(...options) {
        super(...options);
        if (!window.__blocksTouched) this.suspend();
      }
      resume() {
        return window.__blocksTouched ? super.resume() : Promise.resolve();
      }
    }
    for (const type of ['touchstart', 'touchend', 'pointerdown', 'keydown']) {
      addEventListener(type, () => { window.__blocksTouched = true; }, { capture: true, once: true });
    }
    window.AudioContext = window.webkitAudioContext = LockedUntilTouched;
  });
  const page = context.pages()[0] || (await context.newPage());
  const log = [];
  page.on('console', (message) => log.push(`${message.type()}: ${message.text()}`));
  const errors = [];
  page.on('pageerror', (error) => {
    log.push(`pageerror: ${error.message}`);
    errors.push(error.message);
  });
  const cdp = await context.newCDPSession(page);
  return {
    context, page, cdp, log, profile,
    // Throws (fatally for waitFor) once the page has thrown something it did not catch: the
    // game has stopped.
    assertRunning: () => {
      if (!errors.length) return;
      const error = new Error(`the page threw and the game stopped: ${errors.join('; ')}`);
      error.fatal = true;
      throw error;
    },
    close: async () => {
      await context.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Polls `check` (which returns a value, falsy while not yet) until it holds. The bound only
// keeps a broken run from hanging; `what` says in the failure what never came, and the last
// thing `check` noted (its argument) what was seen instead. A check that throws an error
// marked `fatal` ends the wait at once.
async function waitFor(what, check, bound = 60000) {
  const end = Date.now() + bound;
  let seen = '';
  const note = (text) => { seen = text; };
  for (;;) {
    let value;
    try {
      value = await check(note);
    } catch (error) {
      if (error.fatal) throw error;
      seen = error.message;
    }
    if (value) return value;
    if (Date.now() >= end) throw new Error(`never happened within ${bound / 1000} s: ${what}${seen ? `\nlast seen: ${seen}` : ''}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Resolves after `count` of the page's animation frames: the game runs one step in each.
function frames(page, count) {
  return page.evaluate((wanted) => new Promise((resolve) => {
    let seen = 0;
    const next = () => (++seen >= wanted ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
}

// The theme documents the game ships, as 0-255 RGB triples by item id.
function themeColours(name) {
  const document = JSON.parse(fs.readFileSync(path.join(kSource, 'assets', 'themes', `${name}.json`), 'utf8'));
  const colours = {};
  for (const item of document.items) colours[item.id] = ['r', 'g', 'b'].map((c) => Math.round(item.color[c] * 255));
  return colours;
}

function distance(a, b) {
  return Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// One frame as the player sees it, in CSS pixels, with the layout's coordinates mapped onto it
// (layout origin at the centre, y up, as the game places things).
class Frame {
  constructor(image, canvas) {
    this.image = image;
    this.canvas = canvas;
    this.scale = Math.min(canvas.width / kLayout.width, canvas.height / kLayout.height);
    this.left = canvas.left + (canvas.width - kLayout.width * this.scale) / 2;
    this.top = canvas.top + (canvas.height - kLayout.height * this.scale) / 2;
  }
  toCss(x, y) {
    return { x: this.left + (x + kLayout.width / 2) * this.scale, y: this.top + (kLayout.height / 2 - y) * this.scale };
  }
  pixel(cssX, cssY) {
    const x = Math.min(this.image.width - 1, Math.max(0, Math.round(cssX)));
    const y = Math.min(this.image.height - 1, Math.max(0, Math.round(cssY)));
    const i = (y * this.image.width + x) * 4;
    return [this.image.data[i], this.image.data[i + 1], this.image.data[i + 2]];
  }
  // The mean colour of a small square around a layout point.
  colourAt(x, y, radius = 2) {
    const centre = this.toCss(x, y);
    const sum = [0, 0, 0];
    let count = 0;
    for (let dy = -radius; dy <= radius; ++dy) {
      for (let dx = -radius; dx <= radius; ++dx) {
        const p = this.pixel(centre.x + dx, centre.y + dy);
        for (let c = 0; c < 3; ++c) sum[c] += p[c];
        ++count;
      }
    }
    return sum.map((v) => v / count);
  }
  // The share of the layout's pixels within `tolerance` of `colour`.
  share(colour, tolerance = 12) {
    const from = this.toCss(-kLayout.width / 2, kLayout.height / 2), to = this.toCss(kLayout.width / 2, -kLayout.height / 2);
    let near = 0, all = 0;
    for (let y = Math.ceil(from.y); y < to.y; y += 2) {
      for (let x = Math.ceil(from.x); x < to.x; x += 2) {
        ++all;
        if (distance(this.pixel(x, y), colour) <= tolerance) ++near;
      }
    }
    return near / all;
  }
  // How many clearly different colours the layout shows (a blank or one-colour frame shows one).
  distinctColours() {
    const seen = new Set();
    for (let y = 0; y < this.image.height; y += 3) {
      for (let x = 0; x < this.image.width; x += 3) {
        const p = this.pixel(x, y);
        seen.add(`${p[0] >> 4},${p[1] >> 4},${p[2] >> 4}`);
      }
    }
    return seen.size;
  }
  // The pixels of a layout rectangle (centre, size), to compare two frames' regions.
  region(x, y, width, height) {
    const from = this.toCss(x - width / 2, y + height / 2), to = this.toCss(x + width / 2, y - height / 2);
    const values = [];
    for (let py = Math.round(from.y); py < Math.round(to.y); ++py) {
      for (let px = Math.round(from.x); px < Math.round(to.x); ++px) values.push(...this.pixel(px, py));
    }
    return values;
  }
}

// The share of two regions' channels that differ by more than a little (antialiasing).
function regionDifference(a, b) {
  if (a.length !== b.length) return 1;
  let different = 0;
  for (let i = 0; i < a.length; ++i) if (Math.abs(a[i] - b[i]) > 24) ++different;
  return different / a.length;
}

async function canvasBox(page) {
  return page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { left: box.left, top: box.top, width: box.width, height: box.height };
  });
}

async function capture(page) {
  const png = await page.screenshot({ scale: 'css', animations: 'allow' });
  return new Frame(decodePng(png), await canvasBox(page));
}

// A frame once two looks `apart` frames apart show the same (a window's show transition over,
// so a tap lands where its template puts the button).
async function settledFrame(page, apart = 6) {
  return waitFor('the screen settles', async () => {
    const first = await capture(page);
    await frames(page, apart);
    const second = await capture(page);
    return regionDifference(first.region(0, 0, kLayout.width, kLayout.height), second.region(0, 0, kLayout.width, kLayout.height)) < 0.001
      ? second : null;
  });
}

// Full device resolution, for the documentation.
async function saveScreenshot(page, file) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  await page.screenshot({ path: file, scale: 'device', animations: 'allow' });
}

// A finger on the screen: touch start, moves and end as the phone would send them, a frame
// apart so the game sees the finger travel.
class Finger {
  constructor(phone) {
    this.phone = phone;
  }
  async send(type, point) {
    await this.phone.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
    });
  }
  async tap(point) {
    await this.send('touchStart', point);
    await frames(this.phone.page, 2);
    await this.send('touchEnd', point);
    await frames(this.phone.page, 2);
  }
  // Presses at `from`, holds for `holdFrames`, steps just past the drag threshold towards
  // `to` (`begin`), then travels so that the finger ends `to - begin` away from there, and
  // lifts. Returns where the drag began.
  async drag(from, to, { holdFrames = 20, steps = 14, begin = 12 } = {}) {
    const page = this.phone.page;
    await this.send('touchStart', from);
    await frames(page, holdFrames);
    const length = Math.hypot(to.x - from.x, to.y - from.y) || 1;
    const started = { x: from.x + ((to.x - from.x) / length) * begin, y: from.y + ((to.y - from.y) / length) * begin };
    await this.send('touchMove', started);
    await frames(page, 2);
    const end = { x: started.x + (to.x - from.x), y: started.y + (to.y - from.y) };
    for (let step = 1; step <= steps; ++step) {
      const t = step / steps;
      await this.send('touchMove', { x: started.x + (end.x - started.x) * t, y: started.y + (end.y - started.y) * t });
      await frames(page, 1);
    }
    await frames(page, 3);
    await this.send('touchEnd', end);
    await frames(page, 2);
    return started;
  }
}

module.exports = {
  kSource, kLayout, kPhone, chromiumPath, launchPhone, waitFor, frames, themeColours, distance, Frame,
  regionDifference, capture, settledFrame, saveScreenshot, Finger,
};

// True once IndexedDB holds exactly what the game's data folder holds in memory: what a
// reload, or the phone ending the browser, would find.
async function storedAsInMemory(page) {
  return page.evaluate(async () => {
    const memory = {};
    const walk = (folder) => {
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const file = `${folder}/${name}`;
        if (FS.isDir(FS.stat(file).mode)) walk(file);
        else memory[file] = FS.readFile(file);
      }
    };
    walk('/data');
    const database = await new Promise((resolve, reject) => {
      const request = indexedDB.open('/data');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const stored = await new Promise((resolve, reject) => {
      const found = {};
      if (!database.objectStoreNames.contains('FILE_DATA')) return resolve(found);
      const cursor = database.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) return resolve(found);
        if (at.value && at.value.contents) found[at.key] = at.value.contents;
        at.continue();
      };
      cursor.onerror = () => reject(cursor.error);
    });
    database.close();
    const files = Object.keys(memory);
    if (!files.some((file) => file.endsWith('.db'))) return false;
    return files.every((file) => {
      const kept = stored[file], bytes = memory[file];
      return kept && kept.length === bytes.length && kept.every((value, i) => value === bytes[i]);
    });
  });
}

module.exports.storedAsInMemory = storedAsInMemory;

// A test run without the web build, or without `npm ci`, is skipped (77), not failed.
function siteOrSkip(site) {
  const missing = !require('fs').existsSync(path.join(site, 'index.html')) ? `no web build in ${site} (make web)` : null;
  if (missing) {
    console.log(`skipped: ${missing}`);
    process.exit(77);
  }
  return site;
}

module.exports.siteOrSkip = siteOrSkip;
