// libopenmpt's wasm build alone on a page of its own, in WebKitGTK: each load makes one instance and reads the
// music's rows with it as the demo's program does (the whole module once in 256-frame blocks), twice, and says
// whether a call trapped. LV_PROBE_LOADS loads (60 unless told) in each of LV_PROBE_BROWSERS browsers side by
// side (3 unless told); what the browser's engine is told (JSC_useOMGJIT=0, JSC_useConcurrentJIT=0, ...) comes
// through the environment. Exits 1 if any load trapped.
// Usage: LV_WEB_BUILD=build-web node bench/webkit_libopenmpt.mjs   (bench/README.md, "WebKitGTK")
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, openPage, serve, waitForState, www } from '../tests/platform/web/page_harness.mjs';

const count = (name, fallback) => (Number(process.env[name]) > 0 ? Math.floor(Number(process.env[name])) : fallback);
const loads = count('LV_PROBE_LOADS', 60);
const browsers = count('LV_PROBE_BROWSERS', 3);

const PAGE = `<!doctype html><html><head><meta charset="utf-8"><title>libopenmpt rows</title></head><body>
<script type="module">
import createLibopenmpt from './libopenmpt.worklet.js';
window.lumenVessel = { state: 'loading' };
async function main() {
  const [wasm, xm] = await Promise.all(['libopenmpt.wasm', 'lv.xm']
    .map((name) => fetch(name).then((response) => response.arrayBuffer())));
  const lib = await createLibopenmpt({ wasmBinary: wasm });
  const rows = () => {
    const bytes = new Uint8Array(xm);
    const copy = lib._malloc(bytes.length);
    lib.HEAPU8.set(bytes, copy);
    const module = lib._openmpt_module_create_from_memory2(copy, bytes.length, 0, 0, 0, 0, 0, 0, 0);
    lib._free(copy);
    lib._openmpt_module_set_repeat_count(module, 0);
    lib._openmpt_module_set_render_param(module, 3, 1); // interpolation filter length
    const block = lib._malloc(256 * 4);
    let found = 0;
    let last = -1;
    while (lib._openmpt_module_read_interleaved_stereo(module, 44100, 256, block) > 0) {
      const now = lib._openmpt_module_get_current_order(module) * 65536 + lib._openmpt_module_get_current_row(module);
      if (now !== last) found += 1;
      last = now;
    }
    lib._free(block);
    lib._openmpt_module_destroy(module);
    return found;
  };
  window.lumenVessel.rows = [rows(), rows()];
  window.lumenVessel.state = 'ready';
}
main().catch((error) => {
  window.lumenVessel.error = String(error);
  window.lumenVessel.state = 'failed';
});
</script></body></html>
`;

const root = fs.mkdtempSync(path.join(os.tmpdir(), 'lv-probe-'));
for (const name of ['libopenmpt.worklet.js', 'libopenmpt.wasm', 'lv.xm']) {
  fs.copyFileSync(path.join(www, name), path.join(root, name));
}
fs.writeFileSync(path.join(root, 'index.html'), PAGE);
const server = await serve({ root });

async function probe(which) {
  const webkit = await launch('webkit');
  const traps = [];
  for (let load = 1; load <= loads; load++) {
    const { page } = await openPage(webkit.browser, server.url);
    try {
      await waitForState(page, 'ready', 60000);
    } catch (error) {
      traps.push(error.message);
      console.log(`browser ${which}, load ${load}: ${error.message}`);
    }
    await page.close();
  }
  await webkit.close();
  return traps.length;
}

const started = Date.now();
const trapped = (await Promise.all(Array.from({ length: browsers }, (_, which) => probe(which + 1))))
  .reduce((sum, n) => sum + n, 0);
const jsc = Object.keys(process.env).filter((name) => name.startsWith('JSC_'))
  .map((name) => `${name}=${process.env[name]}`);
console.log(`${trapped} of ${loads * browsers} loads trapped (${browsers} browsers side by side, ` +
  `${((Date.now() - started) / 1000).toFixed(0)} s${jsc.length ? `, ${jsc.join(' ')}` : ''})`);
server.close();
fs.rmSync(root, { recursive: true, force: true });
process.exitCode = trapped > 0 ? 1 : 0;
