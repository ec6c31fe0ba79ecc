// What the page does when the browser lets the game down: blocked storage plays on in
// memory with a visible warning; a lost WebGL context says so, the game draws again
// when the browser gives the context back, and a tap reloads when it does not.
import assert from 'node:assert/strict';
import test from 'node:test';

import * as web from './support.js';

const missing = web.missingPrerequisite();

test('page faults', {skip: missing || false, timeout: 300000}, async (t) => {
  const server = await web.startServer();
  const browser = await web.launchBrowser();
  t.after(async () => {
    await browser.close();
    await server.stop();
  });

  await t.test('blocked storage: the game runs and a banner warns that progress is not kept', async () => {
    const context = await browser.newContext({...web.phone, serviceWorkers: 'block'});
    const page = await context.newPage();
    await page.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('The user denied storage', 'SecurityError');
        },
      });
    });
    const log = web.watchConsole(page);
    await page.goto(server.url);
    await web.waitForFirstFrame(page);
    const banner = page.locator('#banner');
    assert.equal(await banner.isVisible(), true, 'banner shown; console:\n' + log.join('\n'));
    assert.match(await banner.innerText(), /progress will be lost/i);
    assert.ok(log.some((l) => /preferences are kept in memory/i.test(l)), 'the game logs the fallback');
    const before = await web.probe(page);
    await web.nextFrames(page, 5);
    assert.ok((await web.probe(page)).frames > before.frames, 'frames go on');
    await context.close();
  });

  await t.test('storage that refuses a save: the banner says progress is not kept', async () => {
    const context = await browser.newContext({...web.phone, serviceWorkers: 'block'});
    const page = await context.newPage();
    await page.addInitScript(() => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (key === 'facesling:prefs') throw new DOMException('The quota has been exceeded', 'QuotaExceededError');
        return setItem.call(this, key, value);
      };
    });
    const log = web.watchConsole(page);
    await page.goto(server.url);
    await web.waitForFirstFrame(page);
    const banner = page.locator('#banner');
    await banner.waitFor({state: 'visible', timeout: 10000});
    assert.match(await banner.innerText(), /refused to save progress/i, 'console:\n' + log.join('\n'));
    await context.close();
  });

  // A lost context: the page says so at once and the game's clock runs on.
  async function loseContext(page) {
    await page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl2');
      window.faceslingLoseContext = gl.getExtension('WEBGL_lose_context');
      window.faceslingLoseContext.loseContext();
    });
    const overlay = page.locator('#overlay');
    await overlay.waitFor({state: 'visible', timeout: 10000});
    assert.equal(await overlay.innerText(), 'Graphics were reset \u2014 tap to reload');
    const lost = await web.waitForProbe(page, (p) => p.contextLost, 'the game to see the loss');
    await page.waitForTimeout(300);
    assert.ok((await web.probe(page)).frames > lost.frames, 'the game is not frozen');
    return overlay;
  }

  await t.test('graphics context lost, then given back: the game draws again by itself', async () => {
    const context = await browser.newContext({...web.phone, serviceWorkers: 'block'});
    const page = await context.newPage();
    const log = web.watchConsole(page);
    await page.goto(server.url);
    await web.waitForFirstFrame(page);
    await web.waitForProbe(page, (q) => q.state === 'play' && q.tray, 'play to begin', 90000);
    const overlay = await loseContext(page);
    await page.evaluate(() => window.faceslingLoseContext.restoreContext());
    const p = await web.waitForProbe(page, (q) => !q.contextLost, 'the game to rebuild its graphics');
    await overlay.waitFor({state: 'hidden', timeout: 10000});
    await web.nextFrames(page, 5);
    await web.expectHeadAndTray(page, p, 'after the context came back');
    assert.ok(log.some((l) => /graphics rebuilt/.test(l)), 'console:\n' + log.join('\n'));
    await context.close();
  });

  await t.test('graphics context lost for good: a clear message, and a tap reloads', async () => {
    const context = await browser.newContext({...web.phone, serviceWorkers: 'block'});
    const page = await context.newPage();
    const log = web.watchConsole(page);
    await page.goto(server.url);
    await web.waitForFirstFrame(page);
    const overlay = await loseContext(page);
    await Promise.all([page.waitForEvent('load'), overlay.tap()]);
    await web.waitForFirstFrame(page);
    assert.equal((await web.probe(page)).contextLost, false, 'console:\n' + log.join('\n'));
    assert.equal(await overlay.isVisible(), false);
    await context.close();
  });
});
