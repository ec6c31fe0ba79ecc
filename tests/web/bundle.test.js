// The bundle for static hosts (build/web/bundle): every file the page loads is there
// with gzip and Brotli forms that decode to it, the first download leaves the later
// character out (its pack is a file of its own, kept by the service worker too), and
// the bundle's page starts in the browser from a plain static server that knows
// nothing of the game.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';
import zlib from 'node:zlib';

import * as web from './support.js';

const bundleDir = process.env.FACESLING_WEB_BUNDLE || path.join(web.webBuildDir, 'bundle');
const pageFiles = ['index.html', 'style.css', 'shell.js', 'manifest.webmanifest', 'sw.js', 'facesling.js',
                   'facesling.wasm', 'facesling.data', 'icon-192.png', 'icon-512.png', 'packs/abby_toon.data'];
const missing = web.missingPrerequisite() ||
                (fs.existsSync(path.join(bundleDir, 'index.html')) ? null : `no bundle in ${bundleDir}`);

// python3's own static server, which sends files as they are (no game-specific types).
async function plainServer(dir) {
  const child = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', dir, '0'],
                      {stdio: ['ignore', 'pipe', 'ignore']});
  const port = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('http.server printed no port in 10 s')), 10000);
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const m = / port (\d+)/.exec(text);
      if (m) {
        clearTimeout(timer);
        resolve(Number(m[1]));
      }
    });
    child.on('exit', (code) => reject(new Error(`http.server exited with ${code}`)));
  });
  return {url: `http://127.0.0.1:${port}/`, stop: () => child.kill('SIGTERM')};
}

test('the bundle holds every file with forms that decode to it', {skip: missing || false}, () => {
  for (const f of pageFiles) {
    const file = path.join(bundleDir, f);
    assert.ok(fs.existsSync(file), `${f} is in the bundle`);
    const original = fs.readFileSync(file);
    assert.ok(original.equals(fs.readFileSync(path.join(web.webBuildDir, f))), `${f} is the build's`);
    assert.ok(zlib.gunzipSync(fs.readFileSync(file + '.gz')).equals(original), `${f}.gz decodes to ${f}`);
    assert.ok(zlib.brotliDecompressSync(fs.readFileSync(file + '.br')).equals(original),
              `${f}.br decodes to ${f}`);
  }
  const big = ['facesling.wasm', 'facesling.data', 'facesling.js'];
  for (const f of big) {
    const size = fs.statSync(path.join(bundleDir, f)).size;
    assert.ok(fs.statSync(path.join(bundleDir, f + '.br')).size < size / 2, `${f}.br is far smaller`);
  }
});

test('the first download leaves the later character to its pack', {skip: missing || false}, () => {
  const loader = fs.readFileSync(path.join(bundleDir, 'facesling.js'), 'utf8');
  assert.ok(loader.includes('/assets/Prefabs/Faces/abby.json'), 'the first character is in the data file');
  assert.doesNotMatch(loader, /"\/assets\/[^"]*abby_toon/, 'no file of the later character is in the data file');
  assert.ok(loader.includes('/packs/abby_toon.json'), 'its pack index is');
  const worker = fs.readFileSync(path.join(bundleDir, 'sw.js'), 'utf8');
  assert.match(worker, /'packs\/abby_toon\.data'/, 'the service worker keeps the pack for offline play');
});

test('the bundle plays from a plain static server', {skip: missing || false, timeout: 180000}, async (t) => {
  const server = await plainServer(bundleDir);
  const browser = await web.launchBrowser();
  t.after(async () => {
    await browser.close();
    server.stop();
  });
  const {page, log} = await web.openPhonePage(browser);
  await page.goto(server.url);
  await web.waitForFirstFrame(page);
  const p = await web.waitForProbe(page, (q) => q.state === 'play' && q.drag, 'play to begin', 90000);
  assert.equal(p.scene, 'GameScene');
  assert.equal(await page.locator('#overlay').isVisible(), false, 'no error overlay; console:\n' + log.join('\n'));
  assert.deepEqual(log.filter((l) => l.startsWith('pageerror')), [], 'nothing throws');
});
