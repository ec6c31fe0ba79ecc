// Save picture in the page: at the end of a level played with touches, the end
// screen's button hands a PNG of the frame to the browser's share sheet where the
// browser can share files, and offers it as a download where it cannot.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import test from 'node:test';

import * as web from './support.js';

const missing = web.missingPrerequisite();
const pictureName = /^facesling-level-1-\d{4}-\d\d-\d\d-\d{6}\.png$/;

// Runs in the page before the game: a share sheet that takes files and records them,
// or none at all.
function stubShareSheet(isOffered) {
  window.faceslingShared = [];
  if (!isOffered) {
    delete Navigator.prototype.share;
    delete Navigator.prototype.canShare;
    return;
  }
  Object.defineProperty(Navigator.prototype, 'canShare', {
    configurable: true,
    value: (data) => !!(data && Array.isArray(data.files) && data.files.length > 0),
  });
  Object.defineProperty(Navigator.prototype, 'share', {
    configurable: true,
    value: async (data) => {
      const files = [];
      for (const f of data.files) {
        const bytes = new Uint8Array(await f.arrayBuffer());
        files.push({name: f.name, type: f.type, head: Array.from(bytes.slice(0, 24))});
      }
      window.faceslingShared.push(files);
    },
  });
}

// A PNG's size from its first 24 bytes (the signature and the IHDR chunk).
function pngSize(head) {
  const bytes = Buffer.from(head);
  assert.equal(bytes.toString('latin1', 1, 4), 'PNG', 'a PNG signature');
  assert.equal(bytes.toString('latin1', 12, 16), 'IHDR');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

async function endScreenWithShareSheet(browser, server, isOffered) {
  const {page, log, cdp} = await web.openPhonePage(browser);
  await page.addInitScript(stubShareSheet, isOffered);
  const downloads = [];
  page.on('download', (d) => downloads.push(d));
  await page.goto(server.url);
  await web.waitForFirstFrame(page);
  await web.playToEndScreen(page, cdp);
  const p = await web.waitForProbe(page, (q) => q.savePicture, 'the Save picture button', 30000);
  const [x, y, w, h] = p.savePicture;
  assert.ok(w > 100 && h > 30, `a button a finger can hit (${w} x ${h} CSS px)`);
  assert.ok(y + h <= web.phone.viewport.height, 'on the screen');
  await web.touchTap(page, cdp, [x + w / 2, y + h / 2]);
  return {page, log, downloads, framebuffer: p.framebuffer};
}

test('Save picture offers the finished face', {skip: missing || false, timeout: 900000}, async (t) => {
  const {server, browser} = await web.startSite(t);

  await t.test('a share sheet that takes files gets one PNG of the frame', async () => {
    const {page, log, downloads, framebuffer} = await endScreenWithShareSheet(browser, server, true);
    await page.waitForFunction(() => window.faceslingShared.length > 0, null, {timeout: 30000});
    const shared = await page.evaluate(() => window.faceslingShared);
    assert.equal(shared.length, 1, 'one share');
    assert.equal(shared[0].length, 1, 'one file');
    const file = shared[0][0];
    assert.match(file.name, pictureName);
    assert.equal(file.type, 'image/png');
    assert.deepEqual(pngSize(file.head), framebuffer, 'the whole frame');
    assert.equal(downloads.length, 0, 'no download besides the share');
    assert.ok(log.some((l) => l.includes('Picture offered to share: ' + file.name)),
              `the game says so; console:\n${log.slice(-20).join('\n')}`);
    await page.context().close();
  });

  await t.test('without a share sheet the PNG is offered as a download', async () => {
    const {page, log, downloads, framebuffer} = await endScreenWithShareSheet(browser, server, false);
    const until = Date.now() + 30000;
    while (downloads.length === 0 && Date.now() < until) await page.waitForTimeout(100);
    assert.equal(downloads.length, 1, `one download; console:\n${log.slice(-20).join('\n')}`);
    assert.match(downloads[0].suggestedFilename(), pictureName);
    const image = web.decodePng(fs.readFileSync(await downloads[0].path()));
    assert.deepEqual([image.width, image.height], framebuffer, 'the whole frame');
    assert.ok(!log.some((l) => l.startsWith('pageerror')), `no page errors; console:\n${log.join('\n')}`);
    await page.context().close();
  });
});
