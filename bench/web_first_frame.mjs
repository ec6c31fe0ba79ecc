// Loads the web build in headless chromium a few times and prints the median time
// from navigation to the game's first frame, in milliseconds, for bench/run.
import * as web from '../tests/web/support.js';

const missing = web.missingPrerequisite();
if (missing) {
  console.log(`n/a (${missing})`);
  process.exit(0);
}
const server = await web.startServer();
const browser = await web.launchBrowser();
const times = [];
try {
  for (let i = 0; i < 3; ++i) {
    const context = await browser.newContext({...web.phone, serviceWorkers: 'block'});
    const page = await context.newPage();
    await page.goto(server.url);
    times.push(await web.waitForFirstFrame(page));
    await context.close();
  }
} finally {
  await browser.close();
  await server.stop();
}
times.sort((a, b) => a - b);
console.log(Math.round(times[1]));
