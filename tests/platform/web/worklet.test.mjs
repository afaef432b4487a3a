// The page's music worklet under Node, in the audio thread's place: it renders the fast module quantum by quantum
// and says at which frame of the context each order and row change was reached, the frame that ends the quantum
// where it happened, as the module's own position after exactly that many frames says.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

const www = path.join(process.env.LV_WEB_BUILD, 'www');
const QUANTUM = 128;
const RATE = 44100;

let Processor = null;
globalThis.AudioWorkletProcessor = class {
  constructor() {
    this.port = { sent: [], onmessage: null, postMessage(message) { this.sent.push(message); } };
  }
};
globalThis.registerProcessor = (name, processor) => {
  Processor = processor;
};
globalThis.sampleRate = RATE;
globalThis.currentFrame = 0;
await import(path.join(www, 'lv-worklet.js'));
const lib = await (await import(path.join(www, 'libopenmpt.worklet.js'))).default();
const loadModule = (await import(path.join(www, 'openmpt_module.js'))).default;

const bytes = fs.readFileSync(path.join(www, 'fast', 'lv.xm'));

// The module's position after each quantum, rendered here from its start.
function positionsByQuantum(quanta) {
  const module = loadModule(lib, bytes);
  lib._openmpt_module_set_repeat_count(module, -1); // as the worklet plays it, on from order 11
  const left = lib._malloc(4 * QUANTUM);
  const right = lib._malloc(4 * QUANTUM);
  const positions = [];
  for (let q = 0; q < quanta; q++) {
    lib._openmpt_module_read_float_stereo(module, RATE, QUANTUM, left, right);
    positions.push([lib._openmpt_module_get_current_order(module), lib._openmpt_module_get_current_row(module)]);
  }
  lib._openmpt_module_destroy(module);
  lib._free(left);
  lib._free(right);
  return positions;
}

test('each order and row change is said with the frame that ends its quantum, from any start of the context', async () => {
  const quanta = 3000; // some nine seconds: past order 11
  const positions = positionsByQuantum(quanta);
  for (const start of [0, 1000 * QUANTUM]) {
    const processor = new Processor();
    processor.port.onmessage({ data: { cmd: 'play', bytes } });
    while (processor.module === 0) await new Promise((resolve) => setTimeout(resolve, 10));
    const outputs = [[new Float32Array(QUANTUM), new Float32Array(QUANTUM)]];
    for (let q = 0; q < quanta; q++) {
      globalThis.currentFrame = start + q * QUANTUM;
      processor.process([], outputs);
    }
    const expected = [];
    positions.forEach(([order, row], q) => {
      if (q === 0 || order !== positions[q - 1][0] || row !== positions[q - 1][1]) {
        expected.push({ cmd: 'pos', frame: start + (q + 1) * QUANTUM, order, row });
      }
    });
    assert.ok(expected.length > 11 * 64, `${expected.length} changes`);
    assert.deepEqual(processor.port.sent, expected, `from frame ${start}`);
    processor.port.onmessage({ data: { cmd: 'stop' } });
  }
});
