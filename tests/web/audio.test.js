// Sound in the page: the game opens the browser's OpenAL device once its first frame is
// out (an audio context takes a while to make, and the launch screen is silent); a
// phone's browser holds it suspended until a gesture, and the first touch wakes it.
import assert from 'node:assert/strict';
import test from 'node:test';

import * as web from './support.js';

const missing = web.missingPrerequisite();

function audioStates(page) {
  return page.evaluate(() => (typeof AL === 'undefined' || !AL.contexts)
    ? []
    : Object.values(AL.contexts).filter((c) => c && c.audioCtx).map((c) => c.audioCtx.state));
}

test('the first touch starts the sound', {skip: missing || false, timeout: 180000}, async (t) => {
  const {server, browser} = await web.startSite(t);
  const {context, page, log, cdp} = await web.openPhonePage(browser, {
    initScript: () => {
      // When the page makes its audio context.
      const Made = window.AudioContext;
      window.AudioContext = class extends Made {
        constructor(...args) {
          super(...args);
          window.audioContextMadeMs = window.audioContextMadeMs ?? performance.now();
        }
      };
    },
  });
  await page.goto(server.url);
  const firstFrameMs = await web.waitForFirstFrame(page);

  let opened = [];
  for (let i = 0; i < 100 && opened.length === 0; ++i) {
    await page.waitForTimeout(50);
    opened = await audioStates(page);
  }
  assert.equal(opened.length, 1, 'one sound device; console:\n' + log.join('\n'));
  const madeMs = await page.evaluate(() => window.audioContextMadeMs);
  assert.ok(madeMs > firstFrameMs, `the device opened after the first frame (${madeMs} > ${firstFrameMs} ms)`);
  assert.ok(!log.some((l) => /no sound device|audio.*unavailable/i.test(l)), 'the game found its device');
  // Headless chromium may let audio start by itself; hold it as a phone's browser would.
  await page.evaluate(() => Promise.all(Object.values(AL.contexts).map((c) => c.audioCtx.suspend())));
  assert.deepEqual(await audioStates(page), ['suspended']);

  // A tap on the sky, away from any button.
  const point = {x: 30, y: 250, id: 1};
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  let states = [];
  for (let i = 0; i < 50 && states[0] !== 'running'; ++i) {
    await page.waitForTimeout(100);
    states = await audioStates(page);
  }
  assert.deepEqual(states, ['running'], 'the touch woke the sound');
});
