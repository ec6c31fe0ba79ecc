// A touch stream recorded by the native headless game replays in the browser page at
// the same fixed step to the same states: every "state <frame> <hash>" line, every
// finished level and the saved level match native's. A replay starts from nothing
// saved and leaves the player's own progress alone; a bad replay request is refused
// with a clear message and the page stays up.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';

import * as web from './support.js';

const frames = 10000;
const hashEvery = 60;
const nativeExe = process.env.FACESLING_NATIVE_EXE ||
                  path.join(web.sourceDir, 'build', 'release', 'game', 'app', 'facesling');
const missing = web.missingPrerequisite() ||
                (fs.existsSync(nativeExe) ? null : `no native facesling at ${nativeExe}`);

// The player's own progress, which a replay must not touch.
const playerSave = JSON.stringify({ints: {LEVEL: 7, LAUNCH: 1}, strings: {}});

const stateLines = (lines) => lines.filter((l) => /^state \d+ [0-9a-f]{16}$/.test(l));
const levelLines = (lines) => lines.filter((l) => /^Level \d+: /.test(l));

// The native run that records the stream: its output lines and what it saved.
function recordNative(dir) {
  const touches = path.join(dir, 'touches.txt');
  const prefs = path.join(dir, 'prefs.json');
  const out = execFileSync(nativeExe, [
    '--headless', '--frames', String(frames), '--state-hash-every', String(hashEvery),
    '--bot', 'random', '--seed', '11', '--record', touches, '--prefs', prefs, '--log-level', 'error',
  ], {encoding: 'utf8', maxBuffer: 16 * 1024 * 1024});
  const saved = JSON.parse(fs.readFileSync(prefs, 'utf8'));
  return {lines: out.split('\n'), touches: fs.readFileSync(touches), savedLevel: (saved.ints || {}).LEVEL || 0};
}

// A page that serves `body` (when given) as /replays/touches.txt and starts with the
// player's save in local storage. Returns the page, its console and foreign requests.
async function openReplayPage(browser, server, query, body) {
  const {context, page, log} = await web.openPhonePage(browser);
  const printed = [];
  page.on('console', (m) => {
    if (m.type() === 'log') printed.push(m.text());
  });
  const foreign = [];
  page.on('request', (r) => {
    if (!r.url().startsWith(server.url)) foreign.push(r.url());
  });
  await context.route((url) => url.pathname === '/replays/touches.txt', (route) =>
    body === undefined ? route.fulfill({status: 404, body: 'not here'})
                       : route.fulfill({status: 200, contentType: 'text/plain', body}));
  await page.addInitScript((save) => window.localStorage.setItem('facesling:prefs', save), playerSave);
  await page.goto(server.url + query);
  return {context, page, log, printed, foreign};
}

function firstDifference(expected, actual) {
  for (let i = 0; i < Math.max(expected.length, actual.length); ++i)
    if (expected[i] !== actual[i]) return {index: i, expected: expected[i], actual: actual[i]};
  return null;
}

test('replaying a recorded touch stream in the browser', {skip: missing || false, timeout: 600000}, async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'facesling-web-replay-'));
  const native = recordNative(dir);
  const {server, browser} = await web.startSite(t);
  t.after(() => fs.rmSync(dir, {recursive: true, force: true}));

  await t.test('the page reaches the same state hashes, levels and saved level as native', async () => {
    const expected = stateLines(native.lines);
    assert.equal(expected.length, Math.floor(frames / hashEvery), 'native printed a hash every 60 frames');
    assert.ok(levelLines(native.lines).length >= 5, 'the stream holds several played levels');

    const query = `?replay=replays/touches.txt&frames=${frames}&hashEvery=${hashEvery}`;
    const {context, page, log, printed} = await openReplayPage(browser, server, query, native.touches);
    const done = await web.waitForProbe(page, (p) => p.replay && p.replay.finished, 'the replay to finish', 240000);
    assert.equal(done.replay.frames, frames, 'the replay ran every frame asked for');
    await web.nextFrames(page, 2);

    const actual = stateLines(printed);
    const diff = firstDifference(expected, actual);
    assert.equal(diff, null, diff && `first difference at hash ${diff.index}: native "${diff.expected}", ` +
                 `web "${diff.actual}"; console:\n${log.slice(-20).join('\n')}`);
    assert.deepEqual(levelLines(printed), levelLines(native.lines), 'the same levels with the same scores');
    assert.equal(done.savedLevel, native.savedLevel, 'the replay saved the level native saved');
    assert.equal(await page.evaluate(() => window.localStorage.getItem('facesling:prefs')), playerSave,
                 "the player's own saved progress is left alone");
    await context.close();
  });

  // Each request is refused before any frame is played: the console says why, the
  // page shows the game could not start, and nothing throws.
  const refused = [
    {what: 'an absolute address on another site', query: '?replay=http://192.0.2.1/touches.txt',
     says: /must be relative/},
    {what: 'a protocol-relative address', query: '?replay=//192.0.2.1/touches.txt', says: /must be relative/},
    {what: 'a backslash address', query: '?replay=/\\192.0.2.1/touches.txt', says: /must be relative/},
    {what: 'a file that is not there', query: '?replay=replays/touches.txt', says: /HTTP 404/},
    {what: 'a file that is not a touch stream', query: '?replay=replays/touches.txt',
     body: 'frame 0 1 2 began\nnonsense\n', says: /touches\.txt:\d+: /},
    {what: 'a frame count that is not a number', query: '?replay=replays/touches.txt&frames=lots',
     body: 'facesling-touches 1\nframe\n', says: /--frames/},
  ];
  for (const c of refused) {
    await t.test(`a replay request with ${c.what} is refused`, async () => {
      const {context, page, log, foreign} = await openReplayPage(browser, server, c.query, c.body);
      const overlay = page.locator('#overlay');
      await overlay.waitFor({state: 'visible', timeout: 60000});
      assert.match(await overlay.innerText(), /could not start/i);
      await page.waitForTimeout(200);
      assert.ok(log.some((l) => /^(error|warning): /.test(l) && c.says.test(l)),
                `the console says why (${c.says}); console:\n${log.join('\n')}`);
      assert.deepEqual(log.filter((l) => l.startsWith('pageerror')), [], 'nothing throws');
      assert.deepEqual(foreign, [], 'no request leaves the site');
      assert.equal(await page.evaluate(() => window.localStorage.getItem('facesling:prefs')), playerSave);
      await context.close();
    });
  }
});
