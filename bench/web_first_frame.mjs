// Loads the web build in headless chromium a few times and prints, as one JSON line for
// bench/run, the median time from navigation to the game's first frame in milliseconds:
// as the machine is, and with the page's CPU slowed four times (a mid-range phone).
// Usage: node bench/web_first_frame.mjs [DIR] (default: the web build folder)
import path from 'node:path';

import * as web from '../tests/web/support.js';

const dir = process.argv[2] ? path.resolve(process.argv[2]) : web.webBuildDir;
const missing = web.missingPrerequisite(dir);
if (missing) {
  console.log(JSON.stringify({missing}));
  process.exit(0);
}

// The page polls for its own first-frame mark: playwright's waitForFunction first
// evaluates playwright's large injected script in the page (tens of milliseconds of a
// four-times-slowed start), which would land inside the start it measures.
function pageFirstFrameMs(page, timeoutMs = 60000) {
  return page.evaluate((limit) => new Promise((resolve, reject) => {
    const until = performance.now() + limit;
    const check = () => {
      const ms = window.faceslingFirstFrameMs;
      if (typeof ms === 'number') resolve(ms);
      else if (performance.now() > until) reject(new Error(`no first frame in ${limit} ms`));
      else setTimeout(check, 10);
    };
    check();
  }), timeoutMs);
}

async function firstFrameMs(browser, url, cpuSlowdown) {
  const context = await browser.newContext({...web.phone, serviceWorkers: 'block'});
  try {
    const page = await context.newPage();
    if (cpuSlowdown > 1) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: cpuSlowdown});
    }
    await page.goto(url);
    return await pageFirstFrameMs(page);
  } finally {
    await context.close();
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const server = await web.startServer(dir);
const browser = await web.launchBrowser();
const result = {};
try {
  for (const [name, slowdown] of [['firstFrameMs', 1], ['throttledFirstFrameMs', 4]]) {
    const times = [];
    for (let i = 0; i < 5; ++i) times.push(await firstFrameMs(browser, server.url, slowdown));
    result[name] = Math.round(median(times));
  }
} finally {
  await browser.close();
  await server.stop();
}
console.log(JSON.stringify(result));
