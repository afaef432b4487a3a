// The page's folder as the build leaves it: beside every file its .gz and .br, which give back the file's bytes,
// for a server that sends them as they are; and libopenmpt's WebAssembly as a file, out of its script.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { www } from './page_harness.mjs';

const pageFiles = (folder) => fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
  const file = path.join(folder, entry.name);
  if (entry.isDirectory()) return pageFiles(file);
  return /\.(gz|br)$/.test(entry.name) ? [] : [file];
});

test('every file of the page has its gzip and brotli forms beside it, each the same bytes', () => {
  const files = pageFiles(www);
  for (const name of ['index.html', 'page.js', 'lumen_vessel.wasm', 'libopenmpt.wasm', 'lv.dat', 'fast/lv.xm']) {
    assert.ok(files.includes(path.join(www, name)), name);
  }
  for (const file of files) {
    const bytes = fs.readFileSync(file);
    assert.ok(zlib.gunzipSync(fs.readFileSync(`${file}.gz`)).equals(bytes), `${file}.gz`);
    assert.ok(zlib.brotliDecompressSync(fs.readFileSync(`${file}.br`)).equals(bytes), `${file}.br`);
  }
});

test('libopenmpt\'s WebAssembly is a file of its own, and its script carries none of it', () => {
  const wasm = fs.readFileSync(path.join(www, 'libopenmpt.wasm'));
  assert.equal(wasm.readUInt32BE(0), 0x0061736d);
  assert.ok(WebAssembly.validate(wasm));
  const script = fs.readFileSync(path.join(www, 'libopenmpt.worklet.js'), 'utf8');
  assert.ok(script.length < 200000, `the script is ${script.length} bytes`);
  assert.doesNotMatch(script, /[A-Za-z0-9+/]{10000}/, 'no long base64 left in the script');
});
