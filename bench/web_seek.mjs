// The page's seek in headless Chromium: the page's program (www/lumen_vessel.js) with the page's libopenmpt on its
// thread (Module.openmpt) and a page of stubs in place of the canvas and the sound, so that only the program's
// own work is timed. The first call that needs the music's rows reads them (web_length); then each seek replays
// the frame steps up to its moment. Also the poster frame, in an instance of its own as the page makes it, and a
// saved frame's PNG. LV_WEB_BUILD names the web build; LV_WEB_RUNS (default 5) how often each is timed.
import { launch, serve } from '../tests/platform/web/page_harness.mjs';

const runs = Number(process.env.LV_WEB_RUNS || 5);
const chromium = await launch();
const server = await serve();
const page = await chromium.browser.newPage();
page.on('console', (message) => console.error(`page: ${message.text()}`));
await page.goto(`${server.url}third-party-notices.html`);
const figures = await page.evaluate(async (runs) => {
  const { default: createLumenVessel } = await import('/lumen_vessel.js');
  const { default: createLibopenmpt } = await import('/libopenmpt.worklet.js');
  const fetched = async (name) => new Uint8Array(await (await fetch(name)).arrayBuffer());
  const [dat, xm] = [await fetched('/lv.dat'), await fetched('/lv.xm')];
  const openmpt = await createLibopenmpt();
  const due = { frame: false };
  const stubs = {
    windowOpen: () => true, timerStart() {}, timerStop() {}, takeFrameDue: () => {
      const was = due.frame;
      due.frame = false;
      return was;
    },
    displayOpen: () => true, show() {}, displayClose() {}, message() {},
    musicStart: () => 0, musicPosition: () => 0, musicStop() {}, musicPause() {}, musicSeek() {},
  };
  const instance = async () => {
    const program = await createLumenVessel({ noInitialRun: true, openmpt, page: stubs, print() {}, printErr() {} });
    program.FS.writeFile('lv.dat', dat);
    program.FS.writeFile('lv.xm', xm);
    return program;
  };
  const time = (call) => {
    const start = performance.now();
    const result = call();
    return { ms: performance.now() - start, result };
  };
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

  const out = { rows: [], seeks: {}, poster: [], png: 0, chapters: 0 };
  let length = 0;
  for (let i = 0; i < runs; i++) {
    const program = await instance();
    program.callMain(['--no-sound']);
    const rows = time(() => program._web_length());
    out.rows.push(rows.ms);
    length = rows.result;
    for (const share of [0, 0.25, 0.5, 0.75, 1]) {
      const ms = Math.round(share * length);
      (out.seeks[share] ??= []).push(time(() => program._web_seek(ms)).ms);
    }
    due.frame = true;
    program._web_turn();
    out.png = program._web_frame_png();
    out.chapters = JSON.parse(program.UTF8ToString(program._web_chapters())).length;
  }
  for (let i = 0; i < runs; i++) {
    const program = await instance();
    out.poster.push(time(() => program._web_poster(Math.round(0.97 * length), 1)).ms);
  }
  return {
    length, png: out.png, chapters: out.chapters, rows: median(out.rows), poster: median(out.poster),
    seeks: Object.fromEntries(Object.entries(out.seeks).map(([share, values]) => [share, median(values)])),
  };
}, runs);
await chromium.close();
server.close();
console.log(`demo length ${figures.length} ms, ${figures.chapters} chapters, a saved frame ${figures.png} bytes`);
console.log(`median of ${runs} runs, ms:`);
console.log(`  the rows read (first call that needs them)  ${figures.rows.toFixed(1)}`);
for (const [share, ms] of Object.entries(figures.seeks).sort(([a], [b]) => a - b)) {
  console.log(`  seek to ${(Number(share) * 100).toFixed(0).padStart(3)} % of the demo              ${ms.toFixed(1)}`);
}
console.log(`  poster frame at 97 % (load, rows, replay, one frame)  ${figures.poster.toFixed(1)}`);
