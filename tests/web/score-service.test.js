// The game in the phone's browser on a real score service: the page is given the service's
// address, the built-in player passes the consent notice and the tutorial and plays on, and a
// game it finished reaches the service's board under the account the page made.
//   node tests/web/score-service.test.js SITE_FOLDER BLOCKS_SCORES_BINARY
'use strict';
const assert = require('assert');
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const phoneLib = require('./lib/phone');
const { serveSite } = require('./lib/site-server');

const kBoard = 'demo_leaderboard_classic';
const kPatience = 240000;  // a whole game played by the built-in player, tutorial first

// blocks-scores on a free loopback port in `folder`, letting the page's origin call it.
async function startScores(binary, folder, origin) {
  fs.writeFileSync(path.join(folder, 'scores.key'), 'a test signing key that is long enough for the service\n');
  const portFile = path.join(folder, 'scores.port');
  const log = fs.openSync(path.join(folder, 'scores.log'), 'a');
  // The built-in player moves faster than a hand can.
  const child = spawn(binary, ['--port', '0', '--port-file', portFile, '--store', `sqlite:${path.join(folder, 'scores.db')}`,
    '--key-file', path.join(folder, 'scores.key'), '--allow-origin', origin, '--min-move-millis', '0', '--rate-limit', '0'],
  { stdio: ['ignore', log, log] });
  let exited = null;
  child.on('exit', (code) => { exited = code; });
  const port = await phoneLib.waitFor('blocks-scores listening', () => {
    if (exited !== null) throw new Error(`blocks-scores ended (${exited}): ${fs.readFileSync(path.join(folder, 'scores.log'), 'utf8')}`);
    return fs.existsSync(portFile) && Number(fs.readFileSync(portFile, 'utf8'));
  }, 20000);
  return {
    url: `http://127.0.0.1:${port}`,
    stop: () => new Promise((resolve) => {
      if (exited !== null) return resolve();
      child.once('exit', () => resolve());
      child.kill('SIGTERM');
    }),
  };
}

async function call(url, method, body, token) {
  const headers = { 'Content-Type': 'application/json' };
  if (token) headers.Authorization = `Bearer ${token}`;
  const answer = await fetch(url, { method, headers, body: body ? JSON.stringify(body) : undefined });
  return { status: answer.status, body: await answer.json().catch(() => null) };
}

async function main(site, binary) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'blocks-web-scores-'));
  const server = await serveSite(site);
  const origin = server.url.replace(/\/$/, '');
  const scores = await startScores(binary, folder, origin);
  const phone = await phoneLib.launchPhone('scores');
  const { page } = phone;
  try {
    await page.goto(`${server.url}?scores=${encodeURIComponent(scores.url)}&autoplay&seed=11`);
    // The page signs in with the account it made and keeps in its data folder.
    const account = await phoneLib.waitFor('the page registered with the service', () => phone.assertRunning() || page.evaluate(() => {
      try {
        return FS.readFile('/data/scores_account.json', { encoding: 'utf8' });
      } catch (error) {
        return null;
      }
    }), kPatience);
    const signedIn = await call(`${scores.url}/v1/players`, 'POST', JSON.parse(account));
    assert.strictEqual(signedIn.status, 200, `signing in as the page's player: ${JSON.stringify(signedIn)}`);
    const { playerId, token } = signedIn.body;
    const entry = await phoneLib.waitFor(`a finished game of the page on ${kBoard}`, async (note) => {
      phone.assertRunning();
      const ranking = await call(`${scores.url}/v1/leaderboards/${kBoard}?span=all&count=100`, 'GET', null, token);
      note(JSON.stringify(ranking));
      return ranking.status === 200 && (ranking.body.entries || []).find((e) => e.i === playerId && e.s > 0);
    }, kPatience);
    console.log(`the page's player ${playerId} ranks with ${entry.s} on ${kBoard}`);
  } catch (error) {
    console.error(phone.log.filter((line) => !line.includes('GL Driver')).join('\n'));
    console.error(fs.readFileSync(path.join(folder, 'scores.log'), 'utf8').split('\n').slice(-20).join('\n'));
    throw error;
  } finally {
    await phone.close();
    await scores.stop();
    await server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

const [site, binary] = process.argv.slice(2);
main(phoneLib.siteOrSkip(site || path.join(phoneLib.kSource, 'build-web', 'site')), binary || path.join(phoneLib.kSource, 'build', 'src', 'server', 'blocks-scores')).then(
  () => console.log('passed'),
  (error) => {
    console.error(error && error.stack ? error.stack : error);
    process.exit(1);
  });
