// The second character's models are not in the first download: the page fetches its
// pack when its level comes, and that level then plays like any other. A first level
// fetches no pack, and a pack that cannot be had says so with a tap to retry.
import assert from 'node:assert/strict';
import test from 'node:test';

import * as web from './support.js';

const missing = web.missingPrerequisite();
const packPath = '/packs/abby_toon.data';

// A phone page whose saved progress is at `level`, with the pack requests it makes.
async function openAtLevel(browser, server, level) {
  const opened = await web.openPhonePage(browser);
  const packRequests = [];
  opened.page.on('request', (r) => {
    if (new URL(r.url()).pathname.startsWith('/packs/')) packRequests.push(new URL(r.url()).pathname);
  });
  await opened.page.addInitScript((save) => window.localStorage.setItem('facesling:prefs', save),
                                  JSON.stringify({ints: {LEVEL: level, LAUNCH: 1}, strings: {}}));
  return {...opened, packRequests, go: () => opened.page.goto(server.url)};
}

test('the later character', {skip: missing || false, timeout: 400000}, async (t) => {
  const {server, browser} = await web.startSite(t);

  await t.test('the first level fetches no pack', async () => {
    const {context, page, packRequests, go} = await openAtLevel(browser, server, 0);
    await go();
    const p = await web.waitForProbe(page, (q) => q.state === 'play' && q.drag, 'level 0 to play', 90000);
    assert.equal(p.level, 0);
    await web.nextFrames(page, 10);
    assert.deepEqual(packRequests, []);
    await context.close();
  });

  await t.test('its level fetches its pack, then plays and takes a shot', async () => {
    const {context, page, cdp, log, packRequests, go} = await openAtLevel(browser, server, 1);
    await go();
    let p = await web.waitForProbe(page, (q) => q.state === 'play' && q.drag, 'level 1 to play', 90000);
    assert.equal(p.level, 1);
    assert.deepEqual(packRequests, [packPath], 'the pack was fetched once');
    assert.ok(log.some((l) => l.includes('Asset pack "abby_toon" loaded')), 'console:\n' + log.join('\n'));
    await web.expectHeadAndTray(page, p, 'the later character');
    const before = JSON.stringify(p.drag);
    await web.touchDrag(page, cdp, p.drag.start, p.drag.end);
    // The next part comes up to be aimed (or, with one part, the level ends).
    p = await web.waitForProbe(page, (q) => q.endShown || (q.drag && JSON.stringify(q.drag) !== before),
                               'the shot to land', 60000);
    assert.deepEqual(log.filter((l) => l.startsWith('pageerror')), [], 'nothing throws');
    await context.close();
  });

  await t.test('a pack that cannot be had puts up a tap to retry', async () => {
    const {context, page, log, go} = await openAtLevel(browser, server, 1);
    await context.route((url) => url.pathname === packPath, (route) => route.fulfill({status: 503, body: 'busy'}));
    await go();
    const overlay = page.locator('#overlay');
    await overlay.waitFor({state: 'visible', timeout: 60000});
    assert.match(await overlay.innerText(), /could not be downloaded \(HTTP 503.*tap to retry/is);
    assert.ok(log.some((l) => /Asset pack "abby_toon" could not be loaded: HTTP 503/.test(l)),
              'console:\n' + log.join('\n'));
    const p = await web.probe(page);
    assert.equal(p.scene, 'LaunchScene', 'the launch screen stays while there is no level to show');
    await context.close();
  });
});
