// Vibration in the page: a part that sticks asks the browser for a short buzz where it
// offers navigator.vibrate, nothing is asked with sound and effects switched off, and
// a browser without vibration plays on quietly.
import assert from 'node:assert/strict';
import test from 'node:test';

import * as web from './support.js';

const missing = web.missingPrerequisite();

// Runs in the page before the game: records every vibration asked for, or takes the
// call away.
function recordVibrations(isOffered) {
  window.faceslingVibrations = [];
  if (isOffered) {
    Object.defineProperty(Navigator.prototype, 'vibrate', {
      configurable: true,
      value: (pattern) => {
        window.faceslingVibrations.push(pattern);
        return true;
      },
    });
  } else {
    delete Navigator.prototype.vibrate;
  }
}

// A phone page, with `save` in its storage when given.
async function openGame(browser, offered, save) {
  const {page, log, cdp} = await web.openPhonePage(browser);
  await page.addInitScript(recordVibrations, offered);
  if (save) await page.addInitScript((s) => window.localStorage.setItem('facesling:prefs', s), save);
  return {page, log, cdp};
}

async function shootFirstPart(page, cdp, server) {
  await page.goto(server.url);
  await web.waitForFirstFrame(page);
  const p = await web.waitForProbe(page, (q) => q.state === 'play' && q.drag, 'play to begin', 90000);
  const before = JSON.stringify(p.drag);
  await web.touchDrag(page, cdp, p.drag.start, p.drag.end);
  // The next part comes up once the first has stuck and been judged.
  await web.waitForProbe(page, (q) => q.endShown || JSON.stringify(q.drag) !== before && q.drag,
                         'the first part to land and the next to come up', 60000);
}

test('a landing vibrates where the browser offers it', {skip: missing || false, timeout: 300000}, async (t) => {
  const {server, browser} = await web.startSite(t);

  await t.test('offered: one short buzz for the part that stuck', async () => {
    const {page, log, cdp} = await openGame(browser, true);
    await shootFirstPart(page, cdp, server);
    const asked = await page.evaluate(() => window.faceslingVibrations);
    assert.equal(asked.length, 1, `one buzz; console:\n${log.slice(-20).join('\n')}`);
    assert.ok(asked[0] > 0 && asked[0] < 100, `a short one (${asked[0]} ms)`);
    await page.context().close();
  });

  await t.test('sound and effects off: no buzz', async () => {
    const save = JSON.stringify({ints: {SETTING_SOUND: 0}, strings: {}});
    const {page, cdp} = await openGame(browser, true, save);
    await shootFirstPart(page, cdp, server);
    assert.deepEqual(await page.evaluate(() => window.faceslingVibrations), []);
    await page.context().close();
  });

  await t.test('not offered: the game plays on without errors', async () => {
    const {page, log, cdp} = await openGame(browser, false);
    await shootFirstPart(page, cdp, server);
    assert.equal(await page.evaluate(() => typeof navigator.vibrate), 'undefined');
    assert.ok(!log.some((l) => l.startsWith('pageerror')),
              `no page errors; console:\n${log.join('\n')}`);
    await page.context().close();
  });
});
