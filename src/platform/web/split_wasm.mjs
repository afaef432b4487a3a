// The page's libopenmpt: chiptune3's build carries its WebAssembly inside the script as base64, a third larger
// than the file and compressed worse. This writes the script without it and the WebAssembly as a file beside it,
// which the page fetches and hands to the factory as wasmBinary. (The build compiles and instantiates at once, so
// instantiateWasm, which answers later, is no way in.)
// Usage: node split_wasm.mjs libopenmpt.worklet.js OUT.js OUT.wasm
import fs from 'node:fs';

const [input, outScript, outWasm] = process.argv.slice(2);
if (!outWasm) {
  console.error('usage: node split_wasm.mjs libopenmpt.worklet.js OUT.js OUT.wasm');
  process.exit(2);
}
const script = fs.readFileSync(input, 'utf8');
const found = /function findWasmBinary\(\)\{return base64Decode\("([A-Za-z0-9+/=]+)"\)\}/.exec(script);
if (!found || !script.includes('var wasmBinary=Module["wasmBinary"]')) {
  console.error(`${input}: no WebAssembly as base64 in findWasmBinary(): not the build this expects`);
  process.exit(1);
}
const wasm = Buffer.from(found[1], 'base64');
if (wasm.readUInt32BE(0) !== 0x0061736d) {
  console.error(`${input}: what findWasmBinary() decodes is no WebAssembly`);
  process.exit(1);
}
const light = script.replace(found[0], 'function findWasmBinary(){if(!wasmBinary)' +
  'throw new Error("libopenmpt.wasm must be handed over as wasmBinary");return new Uint8Array(wasmBinary)}');

// Each through a temporary file and a rename: a build stopped half way leaves no half file.
function write(file, bytes) {
  fs.writeFileSync(`${file}.tmp`, bytes);
  fs.renameSync(`${file}.tmp`, file);
}
write(outWasm, wasm);
write(outScript, light);
