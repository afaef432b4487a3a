// The page's worklet under Node, in a stand-in for its audio scope: after a seek, forward or back, into the
// finale or to the last row, the module goes on where one that played there from the start is, and every
// position it reports says after which seek it was rendered. LV_WEB_BUILD names the web build.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const www = path.join(process.env.LV_WEB_BUILD, 'www');
const QUANTUM = 128;

// What an AudioWorkletGlobalScope gives a processor: the rate, the frame count, a port, registerProcessor.
globalThis.sampleRate = 44100;
globalThis.currentFrame = 0;
globalThis.AudioWorkletProcessor = class {
  constructor() {
    this.sent = [];
    this.port = { postMessage: (message) => this.sent.push(message) };
  }
};
let Processor = null;
globalThis.registerProcessor = (name, processor) => {
  Processor = processor;
};
await import(pathToFileURL(path.join(www, 'lv-worklet.js')).href);
const { default: createLibopenmpt } = await import(pathToFileURL(path.join(www, 'libopenmpt.worklet.js')).href);
const { default: loadModule } = await import(pathToFileURL(path.join(www, 'openmpt_module.js')).href);
const bytes = new Uint8Array(fs.readFileSync(path.join(www, 'lv.xm')));
// libopenmpt's WebAssembly, which the page hands the worklet first.
const wasmBinary = new Uint8Array(fs.readFileSync(path.join(www, 'libopenmpt.wasm')));

async function playing() {
  const processor = new Processor();
  processor.port.onmessage({ data: { cmd: 'wasm', bytes: wasmBinary } });
  processor.port.onmessage({ data: { cmd: 'play', bytes } });
  while (processor.module === 0 || processor.module === undefined) await new Promise((done) => setTimeout(done, 5));
  return processor;
}

function quantum(processor) {
  const outputs = [[new Float32Array(QUANTUM), new Float32Array(QUANTUM)]];
  processor.process([], outputs);
  return [processor.lib._openmpt_module_get_current_order(processor.module),
    processor.lib._openmpt_module_get_current_row(processor.module)];
}

test('after a seek the worklet plays on as a module that played there from its start', async () => {
  // The positions after every quantum of a run without a seek.
  const plain = await playing();
  const heard = [];
  for (let [order] = [0]; order < 11;) {
    [order] = heard[heard.push(quantum(plain)) - 1];
  }
  const quanta = heard.length;
  // Where each row starts, as the program's table says it (libopenmpt's own count, at 44100 Hz).
  const lib = await createLibopenmpt({ wasmBinary });
  const seeker = loadModule(lib, bytes);
  const scratch = lib._malloc(8);
  lib._openmpt_module_read_float_stereo(seeker, 44100, 1, scratch, scratch + 4);
  const rowStart = (order, row) => Math.round(lib._openmpt_module_set_position_order_row(seeker, order, row) * 44100);

  const seeks = [
    { name: 'forward', at: 100, to: Math.floor(quanta * 0.6) },
    { name: 'backward', at: Math.floor(quanta * 0.7), to: 40 },
    { name: 'to the start', at: 300, to: 0 },
    { name: 'into the finale', at: 200, to: Math.floor(quanta * 0.95) },
    { name: 'to the last row', at: 500, to: quanta - 3 },
  ];
  for (const [n, seek] of seeks.entries()) {
    const moved = await playing();
    for (let q = 0; q < seek.at; q++) quantum(moved);
    moved.sent.length = 0;
    // The row playing once `to` quanta have been rendered, and how far into it.
    const frame = seek.to * QUANTUM;
    const [order, row] = seek.to === 0 ? [0, 0] : heard[seek.to - 1];
    const skip = frame - (seek.to === 0 ? 0 : rowStart(order, row));
    assert.ok(skip >= 0 && skip < 44100, `${seek.name}: ${skip} frames into the row`);
    moved.port.onmessage({ data: { cmd: 'seek', order, row, skip, seek: n + 1 } });
    await new Promise((done) => setTimeout(done, 5));
    for (let q = seek.to; q < Math.min(seek.to + 200, quanta); q++) {
      assert.deepEqual(quantum(moved), heard[q], `${seek.name}: quantum ${q - seek.to} after the seek`);
    }
    assert.ok(moved.sent.length > 0, `${seek.name}: a position reported`);
    assert.ok(moved.sent.every((message) => message.seek === n + 1), `${seek.name}: every position after the seek`);
    moved.stop();
  }
  plain.stop();
});

// Each order and row change is said with the frame of the context that ends the quantum where it happened, as the
// module's own position after exactly that many frames says, from any start of the context's count.
test('each position change is said with the frame that ends its quantum', async () => {
  const fast = new Uint8Array(fs.readFileSync(path.join(www, 'fast', 'lv.xm')));
  const quanta = 3000; // some nine seconds: past order 11
  const lib = await createLibopenmpt({ wasmBinary });
  const module = loadModule(lib, fast);
  lib._openmpt_module_set_repeat_count(module, -1); // as the worklet plays it, on from order 11
  const scratch = lib._malloc(8 * QUANTUM);
  const after = []; // the module's position after each quantum
  for (let q = 0; q < quanta; q++) {
    lib._openmpt_module_read_float_stereo(module, 44100, QUANTUM, scratch, scratch + 4 * QUANTUM);
    after.push([lib._openmpt_module_get_current_order(module), lib._openmpt_module_get_current_row(module)]);
  }
  lib._openmpt_module_destroy(module);
  lib._free(scratch);
  for (const start of [0, 1000 * QUANTUM]) {
    const processor = new Processor();
    processor.port.onmessage({ data: { cmd: 'wasm', bytes: wasmBinary } });
    processor.port.onmessage({ data: { cmd: 'play', bytes: fast } });
    while (processor.module === 0 || processor.module === undefined) await new Promise((done) => setTimeout(done, 5));
    const outputs = [[new Float32Array(QUANTUM), new Float32Array(QUANTUM)]];
    for (let q = 0; q < quanta; q++) {
      globalThis.currentFrame = start + q * QUANTUM;
      processor.process([], outputs);
    }
    const expected = [];
    after.forEach(([order, row], q) => {
      if (q === 0 || order !== after[q - 1][0] || row !== after[q - 1][1]) {
        expected.push({ frame: start + (q + 1) * QUANTUM, order, row });
      }
    });
    assert.ok(expected.length > 11 * 64, `${expected.length} changes`);
    const said = processor.sent.filter((m) => m.cmd === 'pos').map(({ frame, order, row }) => ({ frame, order, row }));
    assert.deepEqual(said, expected, `from frame ${start}`);
    processor.stop();
  }
  globalThis.currentFrame = 0;
});
