// After one visit the service worker holds every file of the game, so with the server
// gone and the network off a reload still starts the game.
import assert from 'node:assert/strict';
import test from 'node:test';

import * as web from './support.js';

const missing = web.missingPrerequisite();
const gameFiles = ['index.html', 'shell.js', 'style.css', 'facesling.js', 'facesling.wasm', 'facesling.data'];

async function cachedPaths(page) {
  return page.evaluate(async () => {
    if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return [];
    const name = (await caches.keys()).find((n) => n.startsWith('facesling-'));
    if (!name) return [];
    const requests = await (await caches.open(name)).keys();
    return requests.map((r) => new URL(r.url).pathname);
  });
}

test('the game starts offline after the first visit', {skip: missing || false, timeout: 240000}, async (t) => {
  const {server, browser} = await web.startSite(t);
  const context = await browser.newContext(web.phone);
  const page = await context.newPage();
  const log = web.watchConsole(page);

  await page.goto(server.url);
  await web.waitForFirstFrame(page);
  let paths = [];
  for (let i = 0; i < 200 && !gameFiles.every((f) => paths.includes('/' + f)); ++i) {
    await page.waitForTimeout(100);
    paths = await cachedPaths(page);
  }
  assert.deepEqual(gameFiles.filter((f) => !paths.includes('/' + f)), [],
                   'files the service worker has not cached; console:\n' + log.join('\n'));

  await server.stop();
  await context.setOffline(true);
  await page.reload();
  await web.waitForFirstFrame(page);
  const first = await web.probe(page);
  await web.nextFrames(page, 10);
  const later = await web.probe(page);
  assert.ok(later.frames > first.frames, 'the offline game keeps running frames');
  assert.equal(await page.locator('#overlay').isVisible(), false, 'no error overlay offline');
});
