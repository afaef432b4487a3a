// The page's figures in headless Chromium: what it loads (raw and gzip-compressed), the time from the click to
// the first presented frame, the main thread's busy time per second, and the script time per frame of its main
// loop, which runs in turns. LV_WEB_BUILD names the web build.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, openPage, serve, waitForState, www } from '../tests/platform/web/page_harness.mjs';

const chromium = await launch();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function loadedBytes(gzip) {
  const server = await serve({ gzip });
  const { page } = await openPage(chromium.browser, server.url);
  await waitForState(page, 'ready');
  await page.close();
  server.close();
  return server.log;
}

const raw = await loadedBytes(false);
const gzipped = await loadedBytes(true);
console.log('page weight: file, bytes as served, bytes gzip -9 (served with Content-Encoding: gzip)');
// The two loads fetch in their own orders (the workers' and the page's requests race), so each file's gzip
// figure is found by its name, not by its place in the other log.
const gzippedBytes = new Map(gzipped.map((entry) => [entry.name, entry.bytes]));
for (const entry of raw) console.log(`  ${entry.name} ${entry.bytes} ${gzippedBytes.get(entry.name) ?? 'not fetched'}`);
const sum = (log) => log.reduce((total, entry) => total + entry.bytes, 0);
console.log(`  total ${sum(raw)} (${(sum(raw) / 1048576).toFixed(2)} MiB), gzip ${sum(gzipped)} ` +
  `(${(sum(gzipped) / 1048576).toFixed(2)} MiB)`);

// The click's time stamp and the first presented frame drawn after it, as the screen worker reports it (its
// message reaches the page just after the draw).
async function clickToFrame(server) {
  const { page } = await openPage(chromium.browser, server.url, (opened) => opened.evaluateOnNewDocument(() => {
    const PageWorker = window.Worker;
    window.Worker = class extends PageWorker {
      constructor(...args) {
        super(...args);
        this.addEventListener('message', (event) => {
          if (event.data.cmd === 'drawn' && event.data.presented) window.firstDrawn ??= performance.now();
        });
      }
    };
  }));
  await waitForState(page, 'ready');
  await page.evaluate(() => {
    document.addEventListener('click', (event) => { window.clicked = event.timeStamp; }, true);
  });
  await page.click('#play');
  await page.waitForFunction(() => window.firstDrawn !== undefined, { polling: 10 });
  const ms = await page.evaluate(() => window.firstDrawn - window.clicked);
  await page.close();
  return ms;
}

const server = await serve();
const clicks = [];
for (let i = 0; i < 10; i++) clicks.push(await clickToFrame(server));
console.log(`click to first frame, ten runs: median ${median(clicks).toFixed(1)} ms, ` +
  `fastest ${Math.min(...clicks).toFixed(1)}, slowest ${Math.max(...clicks).toFixed(1)}`);
server.close();

// Main-thread script time per presented frame over five seconds of the demo from its start.
async function scriptPerFrame(root) {
  const site = await serve({ root });
  const { page } = await openPage(chromium.browser, site.url);
  await waitForState(page, 'ready');
  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  const script = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ScriptDuration').value;
  await page.click('#play');
  await page.waitForFunction(() => window.lumenVessel.frames >= 50, { polling: 10 });
  const [s0, f0] = [await script(), (await page.evaluate(() => window.lumenVessel.frames))];
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const [s1, f1] = [await script(), (await page.evaluate(() => window.lumenVessel.frames))];
  await page.close();
  site.close();
  return ((s1 - s0) * 1000) / (f1 - f0);
}

// Main-thread busy time (every task, Chrome's TaskDuration) per second over five seconds of the demo from its
// start, with the frames presented and drawn per second beside it: what a change to the page's drawing is
// measured by. A page from before the screen worker drew every frame it presented.
async function busyPerSecond(root) {
  const site = await serve({ root });
  const { page } = await openPage(chromium.browser, site.url);
  await waitForState(page, 'ready');
  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const counts = () => page.evaluate(() => [window.lumenVessel.frames, window.lumenVessel.drawn ?? window.lumenVessel.frames]);
  await page.click('#play');
  await page.waitForFunction(() => window.lumenVessel.frames >= 50, { polling: 10 });
  const [b0, [f0, d0], t0] = [await busy(), await counts(), Date.now()];
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const [b1, [f1, d1], t1] = [await busy(), await counts(), Date.now()];
  await page.close();
  site.close();
  const seconds = (t1 - t0) / 1000;
  return { busy: ((b1 - b0) * 1000) / seconds, frames: (f1 - f0) / seconds, drawn: (d1 - d0) / seconds };
}

// LV_WEB_BEFORE may name the www folder of another build, measured in turns with this one, LV_WEB_RUNS times
// each (three unless told).
const runCount = Number(process.env.LV_WEB_RUNS) > 0 ? Math.floor(Number(process.env.LV_WEB_RUNS)) : 3;
const pages = [['as built', www], ...(process.env.LV_WEB_BEFORE ? [['LV_WEB_BEFORE', process.env.LV_WEB_BEFORE]] : [])];
const busy = new Map(pages.map(([name]) => [name, []]));
for (let i = 0; i < runCount; i++) {
  for (const [name, root] of pages) busy.get(name).push(await busyPerSecond(root));
}
console.log(`main thread: busy ms per second, frames presented and drawn per second (median of ${runCount} runs of ` +
  'five seconds)');
for (const [name, runs] of busy) {
  const at = runs.indexOf([...runs].sort((a, b) => a.busy - b.busy)[Math.floor(runs.length / 2)]);
  console.log(`  ${name}: ${runs[at].busy.toFixed(1)} ms [${runs.map((r) => r.busy.toFixed(1))}], ` +
    `${runs[at].frames.toFixed(1)} presented, ${runs[at].drawn.toFixed(1)} drawn`);
}

const wasmBytes = (root) => {
  const bytes = fs.readFileSync(path.join(root, 'lumen_vessel.wasm'));
  return `${bytes.length} bytes, gzip ${zlib.gzipSync(bytes, { level: 9 }).length}`;
};
const turns = [];
for (let i = 0; i < 3; i++) turns.push(await scriptPerFrame(www));
console.log('main loop: script time per frame (median of three runs of five seconds), wasm size');
console.log(`  in turns (as built): ${median(turns).toFixed(3)} ms [${turns.map((v) => v.toFixed(3))}], ${wasmBytes(www)}`);
await chromium.close();
