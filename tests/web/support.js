// Shared setup of the browser tests: serves a web build on 127.0.0.1 (web/serve.py),
// starts Debian's chromium through playwright-core (never a downloaded browser), and
// gives the page helpers: wait for the game's first frame, read its probe, drag with
// real touch events, decode screenshots.
import assert from 'node:assert/strict';
import {spawn, execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {chromium} from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '..', '..');
export const webBuildDir = path.resolve(process.env.FACESLING_WEB_BUILD || path.join(sourceDir, 'build', 'web'));

// A phone held upright: 390 x 844 CSS pixels at 2 device pixels each, with touch.
export const phone = {viewport: {width: 390, height: 844}, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

export function findChromium() {
  if (process.env.FACESLING_CHROMIUM) return process.env.FACESLING_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {
      // not on PATH; try the next name
    }
  }
  return null;
}

// What the tests need; the reason when something is missing.
export function missingPrerequisite(dir = webBuildDir) {
  for (const f of ['facesling.js', 'facesling.wasm', 'facesling.data', 'index.html', 'sw.js'])
    if (!fs.existsSync(path.join(dir, f))) return `no web build (${f} missing in ${dir})`;
  if (!findChromium()) return 'no chromium on PATH';
  return null;
}

export async function startServer(dir = webBuildDir) {
  const child = spawn('python3', [path.join(sourceDir, 'web', 'serve.py'), dir, '--port', '0'],
                      {stdio: ['ignore', 'pipe', 'inherit']});
  const url = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('serve.py printed no address in 10 s')), 10000);
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const line = text.split('\n')[0];
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolve(line.trim());
      }
    });
    child.on('exit', (code) => reject(new Error(`serve.py exited with ${code}`)));
  });
  return {url, stop: () => new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', resolve);
    child.kill('SIGTERM');
  })};
}

export async function launchBrowser() {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--autoplay-policy=user-gesture-required',
  ];
  return chromium.launch({executablePath: findChromium(), headless: true, args});
}

// The web build served on a free local port and a browser to open it, both closed when
// test `t` ends.
export async function startSite(t) {
  const server = await startServer();
  const browser = await launchBrowser();
  t.after(async () => {
    await browser.close();
    await server.stop();
  });
  return {server, browser};
}

// A phone-sized touch page with the service worker kept out, its console collected and
// a CDP session for touches. `initScript` (a function, or [function, argument]) runs in
// the page before the game does.
export async function openPhonePage(browser, {initScript} = {}) {
  const context = await browser.newContext({...phone, serviceWorkers: 'block'});
  const page = await context.newPage();
  if (initScript) await page.addInitScript(...[].concat(initScript));
  const log = watchConsole(page);
  const cdp = await context.newCDPSession(page);
  return {context, page, log, cdp};
}

// Collects the page's console so a failing test can show what the game said.
export function watchConsole(page) {
  const lines = [];
  page.on('console', (m) => lines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => lines.push(`pageerror: ${e.message}`));
  return lines;
}

export async function waitForFirstFrame(page, timeoutMs = 60000) {
  await page.waitForFunction(() => window.faceslingFirstFrameMs !== null, null, {timeout: timeoutMs});
  return page.evaluate(() => window.faceslingFirstFrameMs);
}

export function probe(page) {
  return page.evaluate(() => window.faceslingShell.probe());
}

// Polls the probe until `accept` says yes; returns that probe.
export async function waitForProbe(page, accept, what, timeoutMs = 60000) {
  const until = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < until) {
    last = await probe(page);
    if (last && accept(last)) return last;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last probe: ${JSON.stringify(last)}`);
}

export async function nextFrames(page, count = 1) {
  await page.evaluate((n) => new Promise((resolve) => {
    const step = () => (--n <= 0 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
}

// A finger drag through the browser's own touch events (CDP), from and to CSS points
// of the canvas, one move per frame like a real finger.
export async function touchDrag(page, cdp, from, to, steps = 8) {
  const box = await page.locator('#canvas').boundingBox();
  const at = (p) => ({x: box.x + p[0], y: box.y + p[1], id: 1, radiusX: 4, radiusY: 4, force: 1});
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at(from)]});
  await nextFrames(page, 2);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    const p = [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t];
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: [at(p)]});
    await nextFrames(page, 1);
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await nextFrames(page, 2);
}

// The saved level as the page's local storage holds it (0 when nothing is saved).
export async function storedLevel(page) {
  return page.evaluate(() => {
    const text = window.localStorage.getItem('facesling:prefs');
    if (!text) return 0;
    const ints = JSON.parse(text).ints || {};
    return ints.LEVEL || 0;
  });
}

// A PNG (as Chromium writes them: 8-bit RGB or RGBA, not interlaced) as RGBA pixels.
export function decodePng(buffer) {
  let pos = 8;
  let width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buffer.length) {
    const len = buffer.readUInt32BE(pos);
    const type = buffer.toString('latin1', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unsupported PNG');
      channels = {2: 3, 6: 4}[body[9]];
      if (!channels) throw new Error(`unsupported PNG colour type ${body[9]}`);
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; ++x) {
      const o = (y * width + x) * 4;
      pixels[o] = line[x * channels];
      pixels[o + 1] = line[x * channels + 1];
      pixels[o + 2] = line[x * channels + 2];
      pixels[o + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    line.copy(prev);
  }
  return {width, height, pixels};
}

// Share of the pixels inside rect (image pixels) for which test(r, g, b) holds.
export function shareOf(image, rect, test) {
  let hit = 0, all = 0;
  const x0 = Math.max(0, Math.floor(rect.x)), y0 = Math.max(0, Math.floor(rect.y));
  const x1 = Math.min(image.width, Math.ceil(rect.x + rect.width));
  const y1 = Math.min(image.height, Math.ceil(rect.y + rect.height));
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const o = (y * image.width + x) * 4;
      if (test(image.pixels[o], image.pixels[o + 1], image.pixels[o + 2])) ++hit;
      ++all;
    }
  }
  return all ? hit / all : 0;
}

// The sky behind the head is a pale blue; skin and hair are warm (red above blue).
const isWarm = (r, g, b) => r > b + 15;
const isDrawn = (r, g, b) => !(r < 8 && g < 8 && b < 8);

// The game draws the head where it says it is, and the tray of buttons along the
// bottom: checked on a screenshot against the probe `p`.
export async function expectHeadAndTray(page, p, where) {
  const image = decodePng(await page.screenshot());
  const scale = image.width / page.viewportSize().width;
  const box = await page.locator('#canvas').boundingBox();
  const around = (x, y, half) => ({x: (box.x + x - half) * scale, y: (box.y + y - half) * scale,
                                   width: 2 * half * scale, height: 2 * half * scale});
  assert.ok(p.head, `${where}: the game reports no head`);
  const headShare = shareOf(image, around(p.head[0], p.head[1], 60), isWarm);
  assert.ok(headShare > 0.5, `${where}: the head's middle is ${Math.round(headShare * 100)}% skin, want > 50%`);
  const skyShare = shareOf(image, around(box.width * 0.1, 40, 15), isWarm);
  assert.ok(skyShare < 0.1, `${where}: the top-left corner should be sky, is ${Math.round(skyShare * 100)}% warm`);

  assert.ok(p.tray, `${where}: the game reports no tray`);
  const [tx, ty, tw, th] = p.tray;
  assert.ok(tw > 0.8 * box.width && th > 20, `${where}: tray ${JSON.stringify(p.tray)} spans the width`);
  assert.ok(ty + th > box.height * 0.8, `${where}: the tray sits at the bottom`);
  const trayRect = {x: (box.x + tx) * scale, y: (box.y + ty) * scale, width: tw * scale, height: th * scale};
  assert.ok(shareOf(image, trayRect, isDrawn) > 0.95, `${where}: the tray is drawn`);
  // Buttons and part models: the tray holds more than one flat colour.
  const colours = new Set();
  for (let y = Math.floor(trayRect.y); y < trayRect.y + trayRect.height; y += 3)
    for (let x = Math.floor(trayRect.x); x < trayRect.x + trayRect.width; x += 3) {
      const o = (y * image.width + x) * 4;
      colours.add(`${image.pixels[o] >> 4},${image.pixels[o + 1] >> 4},${image.pixels[o + 2] >> 4}`);
    }
  assert.ok(colours.size >= 6, `${where}: the tray shows ${colours.size} colours, want buttons and parts`);
}

// A finger tap on a CSS point of the canvas, through the browser's touch events.
export async function touchTap(page, cdp, at) {
  const box = await page.locator('#canvas').boundingBox();
  const point = {x: box.x + at[0], y: box.y + at[1], id: 1, radiusX: 4, radiusY: 4, force: 1};
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
  await nextFrames(page, 2);
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await nextFrames(page, 2);
}

// Aims every part the way the bot would until the end screen shows; that probe.
export async function playToEndScreen(page, cdp, timeoutMs = 300000) {
  let p = await waitForProbe(page, (q) => q.state === 'play' && q.drag, 'play to begin', 90000);
  let drags = 0;
  const until = Date.now() + timeoutMs;
  while (!p.endShown && Date.now() < until) {
    if (p.state === 'play' && p.drag) {
      const before = JSON.stringify(p.drag);
      await touchDrag(page, cdp, p.drag.start, p.drag.end);
      ++drags;
      p = await waitForProbe(page, (q) => q.endShown || q.state !== 'play' || JSON.stringify(q.drag) !== before,
                             `the shot of drag ${drags} to land`, 60000);
    } else {
      await page.waitForTimeout(50);
      p = await probe(page);
    }
    assert.ok(drags < 40, 'a level takes a handful of shots, not forty');
  }
  assert.equal(p.endShown, true, `the end screen shows (after ${drags} drags)`);
  return p;
}
