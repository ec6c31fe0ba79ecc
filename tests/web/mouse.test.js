// On a wide screen the canvas is a portrait column and the mouse is the finger: a pull
// that strays off the column and comes back still shoots the part.
import assert from 'node:assert/strict';
import test from 'node:test';

import * as web from './support.js';

const missing = web.missingPrerequisite();

test('a mouse drag shoots a part, even when it strays off the canvas', {skip: missing || false, timeout: 180000}, async (t) => {
  const {server, browser} = await web.startSite(t);
  const context = await browser.newContext({viewport: {width: 1280, height: 720}, serviceWorkers: 'block'});
  const page = await context.newPage();
  await page.goto(server.url);
  await web.waitForFirstFrame(page);
  let p = await web.waitForProbe(page, (q) => q.state === 'play' && q.drag, 'play to begin', 90000);

  const box = await page.locator('#canvas').boundingBox();
  assert.ok(Math.abs(box.width - 540) < 1 && box.height === 720, `a 3:4 column, not ${box.width}x${box.height}`);
  assert.deepEqual(p.framebuffer, [540, 720]);

  const [sx, sy] = [box.x + p.drag.start[0], box.y + p.drag.start[1]];
  const [ex, ey] = [box.x + p.drag.end[0], box.y + p.drag.end[1]];
  await page.mouse.move(sx, sy);
  await page.mouse.down();
  await web.nextFrames(page, 2);
  await page.mouse.move(box.x - 60, sy);  // off the column, over the page's margin
  await web.nextFrames(page, 2);
  for (let i = 1; i <= 8; ++i) {
    await page.mouse.move(sx + ((ex - sx) * i) / 8, sy + ((ey - sy) * i) / 8);
    await web.nextFrames(page, 1);
  }
  await page.mouse.up();
  const aimed = JSON.stringify(p.drag);
  p = await web.waitForProbe(page, (q) => JSON.stringify(q.drag) !== aimed, 'the part to leave the sling', 30000);
  assert.notEqual(JSON.stringify(p.drag), aimed);
});
