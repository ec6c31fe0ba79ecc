// What the page does when the browser lets the game down: blocked storage plays on in
// memory with a visible warning; a lost WebGL context says so, the game draws again
// when the browser gives the context back, and a tap reloads when it does not. Storage
// that starts refusing and a context lost and restored in the middle of a level (after
// a part has been shot) still let the level finish on the end screen.
import assert from 'node:assert/strict';
import test from 'node:test';

import * as web from './support.js';

const missing = web.missingPrerequisite();

// Shoots the active part with the drag the game says aims it; returns the probe once
// the shot has landed (the next part is up, or play is over).
async function shootPart(page, cdp, p, what) {
  const before = JSON.stringify(p.drag);
  await web.touchDrag(page, cdp, p.drag.start, p.drag.end);
  return web.waitForProbe(page, (q) => q.endShown || q.state !== 'play' || JSON.stringify(q.drag) !== before,
                          `${what} to land`, 60000);
}

// A level in play with its first part already shot.
async function levelAfterFirstShot(page, cdp) {
  await web.waitForFirstFrame(page);
  const p = await web.waitForProbe(page, (q) => q.state === 'play' && q.drag, 'play to begin', 90000);
  const after = await shootPart(page, cdp, p, 'the first shot');
  assert.equal(after.endShown, false, 'one shot does not end the level');
  return after;
}

// Shoots the remaining parts until the end screen shows.
async function finishLevel(page, cdp, p, log) {
  let shots = 0;
  const until = Date.now() + 240000;
  while (!p.endShown && Date.now() < until) {
    if (p.state === 'play' && p.drag) {
      p = await shootPart(page, cdp, p, `shot ${++shots}`);
    } else {
      await page.waitForTimeout(50);
      p = await web.probe(page);
    }
    assert.ok(shots < 40, 'a level takes a handful of shots, not forty');
  }
  assert.equal(p.endShown, true, `the end screen shows; console:\n${log.slice(-20).join('\n')}`);
  return p;
}

test('page faults', {skip: missing || false, timeout: 300000}, async (t) => {
  const {server, browser} = await web.startSite(t);

  await t.test('blocked storage: the game runs and a banner warns that progress is not kept', async () => {
    const {context, page, log} = await web.openPhonePage(browser, {
      initScript: () => {
        Object.defineProperty(window, 'localStorage', {
          get() {
            throw new DOMException('The user denied storage', 'SecurityError');
          },
        });
      },
    });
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
    const {context, page, log} = await web.openPhonePage(browser, {
      initScript: () => {
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function (key, value) {
          if (key === 'facesling:prefs') throw new DOMException('The quota has been exceeded', 'QuotaExceededError');
          return setItem.call(this, key, value);
        };
      },
    });
    await page.goto(server.url);
    await web.waitForFirstFrame(page);
    const banner = page.locator('#banner');
    await banner.waitFor({state: 'visible', timeout: 10000});
    assert.match(await banner.innerText(), /refused to save progress/i, 'console:\n' + log.join('\n'));
    await context.close();
  });

  await t.test('storage that starts refusing in the middle of a level: the level still ends', async () => {
    const {context, page, log, cdp} = await web.openPhonePage(browser);
    await page.goto(server.url);
    let p = await levelAfterFirstShot(page, cdp);
    const storedBefore = await web.storedLevel(page);
    await page.evaluate(() => {
      Storage.prototype.setItem = function () {
        throw new DOMException('The quota has been exceeded', 'QuotaExceededError');
      };
    });
    p = await finishLevel(page, cdp, p, log);
    const banner = page.locator('#banner');
    await banner.waitFor({state: 'visible', timeout: 10000});
    assert.match(await banner.innerText(), /refused to save progress/i);
    await web.waitForProbe(page, (q) => q.savedLevel === storedBefore + 1, 'the game to keep the next level in memory');
    assert.equal(await web.storedLevel(page), storedBefore, 'storage kept what it had');
    assert.deepEqual(log.filter((l) => l.startsWith('pageerror')), [], 'nothing throws');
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
    const {context, page, log} = await web.openPhonePage(browser);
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

  await t.test('graphics context lost and given back in the middle of a level: the level still ends', async () => {
    const {context, page, log, cdp} = await web.openPhonePage(browser);
    await page.goto(server.url);
    await levelAfterFirstShot(page, cdp);
    const overlay = await loseContext(page);
    await page.evaluate(() => window.faceslingLoseContext.restoreContext());
    await web.waitForProbe(page, (q) => !q.contextLost, 'the game to rebuild its graphics');
    await overlay.waitFor({state: 'hidden', timeout: 10000});
    const p = await web.waitForProbe(page, (q) => q.state === 'play' && q.drag, 'play to go on');
    await finishLevel(page, cdp, p, log);
    assert.ok(log.some((l) => /graphics rebuilt/.test(l)), 'console:\n' + log.join('\n'));
    assert.deepEqual(log.filter((l) => l.startsWith('pageerror')), [], 'nothing throws');
    await context.close();
  });

  // A browser whose shader compiler turns down the fragment stages whose source holds
  // `marker` (every one when it is empty).
  const refuseFragmentStages = (marker) => {
    const P = WebGL2RenderingContext.prototype;
    const refused = new WeakSet();
    const compile = P.compileShader;
    P.compileShader = function (shader) {
      compile.call(this, shader);
      const isFragment = this.getShaderParameter(shader, this.SHADER_TYPE) === this.FRAGMENT_SHADER;
      if (isFragment && this.getShaderSource(shader).includes(marker)) refused.add(shader);
    };
    const shaderParameter = P.getShaderParameter;
    P.getShaderParameter = function (shader, name) {
      if (name === this.COMPILE_STATUS && refused.has(shader)) return false;
      return shaderParameter.call(this, shader, name);
    };
    const programParameter = P.getProgramParameter;
    P.getProgramParameter = function (program, name) {
      const isRefused = name === this.LINK_STATUS &&
                        (this.getAttachedShaders(program) || []).some((s) => refused.has(s));
      return isRefused ? false : programParameter.call(this, program, name);
    };
  };

  await t.test('shaders the browser will not compile: the page says so and the log names the stage', async () => {
    const {context, page, log} = await web.openPhonePage(browser, {initScript: [refuseFragmentStages, '']});
    await page.goto(server.url);
    const overlay = page.locator('#overlay');
    await overlay.waitFor({state: 'visible', timeout: 60000});
    assert.match(await overlay.innerText(), /shaders did not compile/i);
    assert.ok(log.some((l) => /Shader 'UIPlain': fragment stage failed to compile/.test(l)),
              'console:\n' + log.join('\n'));
    assert.equal(await page.evaluate(() => window.faceslingFirstFrameMs), null, 'nothing is drawn');
    await context.close();
  });

  await t.test('one 3D shader refused, checked ahead of its first use: logged once, the game plays on', async () => {
    // The toon shader is handed to GL with the rest at the start and checked before the
    // first frame, long before the head that uses it is drawn.
    const {context, page, log} = await web.openPhonePage(browser, {initScript: [refuseFragmentStages, 'uBands']});
    await page.goto(server.url);
    await web.waitForFirstFrame(page);
    const refused = (l) => /Shader 'Toon': fragment stage failed to compile/.test(l);
    assert.ok(log.some(refused), 'console:\n' + log.join('\n'));
    await web.waitForProbe(page, (q) => q.state === 'play', 'play to begin', 90000);
    await web.nextFrames(page, 10);
    assert.equal(log.filter(refused).length, 1, 'not compiled and logged again every frame');
    assert.equal(await page.locator('#overlay').isVisible(), false);
    await context.close();
  });

  await t.test('graphics context lost for good: a clear message, and a tap reloads', async () => {
    const {context, page, log} = await web.openPhonePage(browser);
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
