// The whole demo, start to end, LV_SOAK_RUNS times (10 unless told) in WebKitGTK, each a new load of the page
// in the same browser: each run's end (order 11) and its time, or the moment its web process died. Exits 1 if
// any run did not reach its end. LV_WEBKIT_ARGS hands MiniBrowser options (--enable-2d-canvas-acceleration=false
// to compare), LV_WEBKIT_LOG keeps what the browser printed; LV_WEB_BUILD names the web build.
// Usage: LV_WEB_BUILD=build-web node bench/webkit_soak.mjs   (bench/README.md, "WebKitGTK")
import { hook, launch, openPage, serve, waitForState } from '../tests/platform/web/page_harness.mjs';

const runs = Number(process.env.LV_SOAK_RUNS) > 0 ? Math.floor(Number(process.env.LV_SOAK_RUNS)) : 10;
const server = await serve();
const webkit = await launch('webkit');
let failed = 0;
for (let run = 1; run <= runs; run++) {
  const { page, errors } = await openPage(webkit.browser, server.url);
  await waitForState(page, 'ready');
  await page.click('#play');
  const clicked = Date.now();
  try {
    // The demo lasts 84.5 s.
    await waitForState(page, 'ended', 120000);
    const { order, frames, drawn, soundLost } = await hook(page);
    const seconds = (Date.now() - clicked) / 1000;
    console.log(`run ${run}: ended at order ${order} after ${seconds.toFixed(1)} s, ${frames} frames presented, ` +
      `${drawn} drawn${soundLost ? ', without sound' : ''}${errors.length ? `; errors: ${errors.join('; ')}` : ''}`);
    if (order !== 11 || errors.length > 0) failed += 1;
    await page.close();
  } catch (error) {
    failed += 1;
    console.log(`run ${run}: no end, ${((Date.now() - clicked) / 1000).toFixed(1)} s after the click: ${error.message}`);
  }
}
console.log(`${runs - failed} of ${runs} runs reached the end`);
await webkit.close();
server.close();
process.exitCode = failed > 0 ? 1 : 0;
