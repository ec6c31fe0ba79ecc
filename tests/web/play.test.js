// One whole level in the browser, played with real touch events: each drag is the one
// the bot would make (the game's probe computes it), sent through chromium's touch
// input so the page's own touch path carries it. The end screen must show, the saved
// level must rise in local storage, and a reload must open the next level. The first
// frame is checked for the head and the parts tray where the game says they are.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import zlib from 'node:zlib';

import * as web from './support.js';

const missing = web.missingPrerequisite();

function gzipSize(file) {
  return zlib.gzipSync(fs.readFileSync(path.join(web.webBuildDir, file)), {level: 9}).length;
}

test('a level played with touches in the browser', {skip: missing || false, timeout: 600000}, async (t) => {
  const {server, browser} = await web.startSite(t);
  const {context, page, log, cdp} = await web.openPhonePage(browser);

  await page.goto(server.url);
  const firstFrameMs = await web.waitForFirstFrame(page);
  let p = await web.waitForProbe(page, (q) => q.state === 'play' && q.drag, 'play to begin', 90000);
  const levelBefore = await web.storedLevel(page);
  assert.equal(p.level, levelBefore, 'the game plays the saved level');
  assert.deepEqual(p.framebuffer, [web.phone.viewport.width * 2, web.phone.viewport.height * 2],
                   'the canvas is drawn at the device pixel ratio');
  await web.expectHeadAndTray(page, p, 'first play frame');

  // Aim every part the way the bot does, until the end screen shows.
  let drags = 0;
  const until = Date.now() + 300000;
  while (!p.endShown && Date.now() < until) {
    if (p.state === 'play' && p.drag) {
      const before = JSON.stringify(p.drag);
      await web.touchDrag(page, cdp, p.drag.start, p.drag.end);
      ++drags;
      // The next part (or the end) must come; the same drag again means it missed.
      p = await web.waitForProbe(page, (q) => q.endShown || q.state !== 'play' || JSON.stringify(q.drag) !== before,
                                 `the shot of drag ${drags} to land`, 60000);
    } else {
      await page.waitForTimeout(50);
      p = await web.probe(page);
    }
    assert.ok(drags < 40, 'a level takes a handful of shots, not forty');
  }
  await page.screenshot({path: path.join(web.webBuildDir, 'test-end-screen.png')});
  assert.equal(p.endShown, true, `the end screen shows (after ${drags} drags); console:\n${log.slice(-20).join('\n')}`);
  assert.ok(drags >= 3, `several parts were shot (${drags})`);
  // What the player sees is what was scored: every part stuck where it belongs, in sight.
  for (const part of p.parts) {
    assert.ok(part.fixed, `${part.type} is on the face`);
    assert.ok(part.drawn, `${part.type} is drawn in front of the face`);
    const d = Math.hypot(...part.position.map((v, i) => v - part.correctPosition[i]));
    assert.ok(d < 0.05, `${part.type} landed ${d.toFixed(3)} from its place`);
  }
  await web.waitForProbe(page, (q) => q.savedLevel === levelBefore + 1, 'the saved level to rise');
  assert.equal(await web.storedLevel(page), levelBefore + 1, 'local storage holds the next level');

  await page.reload();
  await web.waitForFirstFrame(page);
  p = await web.waitForProbe(page, (q) => q.scene === 'GameScene' && q.level >= 0, 'the game scene after reload', 90000);
  assert.equal(p.level, levelBefore + 1, 'after a reload the next level is played');

  const sizes = Object.fromEntries(['facesling.js', 'facesling.wasm', 'facesling.data'].map((f) => [f, gzipSize(f)]));
  const total = Object.values(sizes).reduce((a, b) => a + b, 0);
  const report = {firstFrameMs: Math.round(firstFrameMs), gzipBytes: sizes, gzipTotalBytes: total, drags};
  fs.writeFileSync(path.join(web.webBuildDir, 'web-report.json'), JSON.stringify(report, null, 2) + '\n');
  t.diagnostic(`navigation to first frame: ${report.firstFrameMs} ms (headless chromium, SwiftShader)`);
  t.diagnostic(`download (gzip -9): ${(total / 1e6).toFixed(2)} MB = ` +
               Object.entries(sizes).map(([f, n]) => `${f} ${(n / 1e3).toFixed(0)} kB`).join(' + '));
});
