// The viewer's figures in each browser installed (or those of LV_BROWSERS, comma-separated): the click to the
// first presented frame drawn (median of five loads), frames presented and drawn a second over five seconds of
// the demo, and one run with the fast module to its end (order 11), with or without sound as the browser gave it.
// Usage: LV_WEB_BUILD=build-web node bench/web_browsers.mjs   (bench/README.md, "In each browser")
import { browsers, launchBrowser } from '../tests/platform/web/browsers.mjs';
import { hook, openPage, serve, waitForState } from '../tests/platform/web/page_harness.mjs';

const names = process.env.LV_BROWSERS?.split(',') ?? Object.keys(browsers).filter((name) => browsers[name]());
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The screen worker's word that it drew the first presented frame, against the click's time stamp.
const watchFirstDraw = () => {
  const PageWorker = window.Worker;
  window.Worker = class extends PageWorker {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (event) => {
        if (event.data.cmd === 'drawn' && event.data.presented) window.firstDrawn ??= performance.now();
      });
    }
  };
  document.addEventListener('click', (event) => {
    window.clicked = event.timeStamp;
  }, true);
};

async function clickToFrame(browser, url) {
  const { page } = await openPage(browser, url, (opened) => opened.evaluateOnNewDocument(watchFirstDraw));
  await waitForState(page, 'ready');
  await page.click('#play');
  await page.waitForFunction(() => window.firstDrawn !== undefined, { timeout: 10000, polling: 10 });
  const ms = await page.evaluate(() => window.firstDrawn - window.clicked);
  await page.close();
  return ms;
}

async function rates(browser, url) {
  const { page } = await openPage(browser, url);
  await waitForState(page, 'ready');
  await page.click('#play');
  await page.waitForFunction(() => window.lumenVessel.frames >= 50, { timeout: 10000, polling: 10 });
  const counts = () => page.evaluate(() => ({ ...window.lumenVessel, at: performance.now() }));
  const first = await counts();
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const later = await counts();
  await page.close();
  const seconds = (later.at - first.at) / 1000;
  return { presented: (later.frames - first.frames) / seconds, drawn: (later.drawn - first.drawn) / seconds };
}

async function toTheEnd(browser, url) {
  const { page, errors } = await openPage(browser, `${url}?module=fast`);
  await waitForState(page, 'ready');
  await page.click('#play');
  const clicked = Date.now();
  await waitForState(page, 'ended', 30000);
  const { order, soundLost } = await hook(page);
  await page.close();
  return { order, seconds: (Date.now() - clicked) / 1000, soundLost, errors: errors.length };
}

const server = await serve();
for (const name of names) {
  const launched = await launchBrowser(name);
  const clicks = [];
  for (let i = 0; i < 5; i++) clicks.push(await clickToFrame(launched.browser, server.url));
  const { presented, drawn } = await rates(launched.browser, server.url);
  const end = await toTheEnd(launched.browser, server.url);
  console.log(`${name}: click to first frame median ${median(clicks).toFixed(1)} ms ` +
    `[${clicks.map((ms) => ms.toFixed(0))}], ${presented.toFixed(1)} frames presented and ${drawn.toFixed(1)} drawn ` +
    `a second, the fast module ended at order ${end.order} after ${end.seconds.toFixed(1)} s ` +
    `${end.soundLost ? 'without sound (no audio output)' : 'with sound'}, ${end.errors} console errors`);
  await launched.close();
}
server.close();
