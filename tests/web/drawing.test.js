// The page draws a frame only when its picture changes: the resting launch screen is
// drawn once and then kept on the canvas (still showing, not blanked) while the
// browser's frames go on, and what moves afterwards (the next scene, a touch in
// play) is drawn again.
import assert from 'node:assert/strict';
import test from 'node:test';

import * as web from './support.js';

const missing = web.missingPrerequisite();

// The launch screen's full-screen panel is a warm peach.
const isPeach = (r, g, b) => r > 220 && g > 170 && g < 235 && b > 120 && b < 195;

// The canvas's share of launch-panel pixels in a screenshot.
async function peachShare(page) {
  const image = web.decodePng(await page.screenshot());
  const scale = image.width / page.viewportSize().width;
  const box = await page.locator('#canvas').boundingBox();
  const rect = {x: box.x * scale, y: box.y * scale, width: box.width * scale, height: box.height * scale};
  return web.shareOf(image, rect, isPeach);
}

test('frames are drawn only when something moves', {skip: missing || false, timeout: 300000}, async (t) => {
  const {server, browser} = await web.startSite(t);

  await t.test('the resting launch screen is kept, not drawn again', async () => {
    // The launch screen lasts a second and a half: a machine too busy to look at it in
    // time gets another page load.
    let seen = null;
    for (let attempt = 0; attempt < 3 && !seen; ++attempt) {
      const {context, page, log} = await web.openPhonePage(browser);
      await page.goto(server.url);
      await web.waitForFirstFrame(page);
      const resting = await web.waitForProbe(page, (q) => q.scene !== 'LaunchScene' || q.skipped >= 3,
                                             'the launch screen to rest');
      if (resting.scene === 'LaunchScene') {
        const share = await peachShare(page);
        const after = await web.probe(page);
        if (after.scene === 'LaunchScene') {
          seen = {resting, after, share, log};
          // Whatever comes next is drawn: the game scene replaces the launch screen.
          const next = await web.waitForProbe(page, (q) => q.scene === 'GameScene' && q.drawn > after.drawn,
                                              'the game scene to be drawn', 90000);
          seen.next = next;
        }
      }
      await context.close();
    }
    assert.ok(seen, 'the launch screen was seen resting in one of three page loads');
    const {resting, after, share, log} = seen;
    assert.ok(after.frames > resting.frames, 'browser frames go on');
    assert.equal(after.drawn, resting.drawn, `nothing new was drawn: ${JSON.stringify(after)}`);
    assert.ok(after.skipped > resting.skipped, 'the frames were counted as skipped');
    for (const q of [resting, after, seen.next])
      assert.equal(q.drawn + q.skipped, q.frames, `each browser frame is drawn or skipped: ${JSON.stringify(q)}`);
    assert.ok(share > 0.5, `the canvas still shows the launch screen (${Math.round(share * 100)}% of it ` +
              `is its panel); console:\n${log.slice(-10).join('\n')}`);
  });

  await t.test('a touch in play is drawn', async () => {
    const {context, page, cdp} = await web.openPhonePage(browser);
    await page.goto(server.url);
    await web.waitForFirstFrame(page);
    const p = await web.waitForProbe(page, (q) => q.state === 'play' && q.drag, 'play to begin', 90000);
    const box = await page.locator('#canvas').boundingBox();
    const at = {x: box.x + p.drag.start[0], y: box.y + p.drag.start[1], id: 1};
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at]});
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [{...at, y: at.y + 60}]});
    const pulled = await web.waitForProbe(page, (q) => q.drawn > p.drawn, 'the pulled finger to be drawn');
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchCancel', touchPoints: []});
    await context.close();
  });
});
