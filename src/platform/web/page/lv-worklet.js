// The music in the audio thread: libopenmpt (chiptune3's build) renders the module a render quantum at a time,
// and each time the order or row changes, the frame that ends the quantum where that happened goes to the page,
// which hands it to the program to find the position being heard. A seek moves the module between two quanta;
// every position message says after which seek it was rendered, so the page can drop those from before.
import createLibopenmpt from './libopenmpt.worklet.js';
import loadModule from './openmpt_module.js';

const libopenmpt = createLibopenmpt();

class LumenVesselProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.lib = null;
    this.module = 0;
    this.port.onmessage = (event) => libopenmpt.then((lib) => {
      this.lib = lib;
      this.handle(event.data);
    });
  }

  handle(message) {
    const lib = this.lib;
    if (message.cmd === 'check') {
      const module = loadModule(lib, message.bytes);
      const orders = module === 0 ? 0 : lib._openmpt_module_get_num_orders(module);
      if (module !== 0) lib._openmpt_module_destroy(module);
      this.port.postMessage({ cmd: 'checked', orders });
    } else if (message.cmd === 'play') {
      this.stop();
      this.module = loadModule(lib, message.bytes);
      if (this.module === 0) return;
      lib._openmpt_module_set_repeat_count(this.module, -1);
      this.left = lib._malloc(4 * 128);
      this.right = lib._malloc(4 * 128);
      this.order = -1;
      this.row = -1;
      this.seek = 0;
    } else if (message.cmd === 'seek') {
      this.moveTo(message);
    } else if (message.cmd === 'stop') {
      this.stop();
    }
  }

  // To the start of the row at order, row, then on through `skip` frames of 44100 Hz into it, the sound thrown away.
  moveTo({ order, row, skip, seek }) {
    if (this.module === 0) return;
    const lib = this.lib;
    lib._openmpt_module_set_position_order_row(this.module, order, row);
    for (let left = Math.round((skip * sampleRate) / 44100); left > 0; left -= 128) {
      lib._openmpt_module_read_float_stereo(this.module, sampleRate, Math.min(128, left), this.left, this.right);
    }
    this.seek = seek;
    this.order = -1;
    this.row = -1;
  }

  stop() {
    if (this.module === 0) return;
    this.lib._openmpt_module_destroy(this.module);
    this.lib._free(this.left);
    this.lib._free(this.right);
    this.module = 0;
  }

  process(inputs, outputs) {
    if (this.module === 0) return true;
    const lib = this.lib;
    const [left, right] = outputs[0];
    const frames = lib._openmpt_module_read_float_stereo(this.module, sampleRate, left.length, this.left, this.right);
    left.set(lib.HEAPF32.subarray(this.left >> 2, (this.left >> 2) + frames));
    right.set(lib.HEAPF32.subarray(this.right >> 2, (this.right >> 2) + frames));
    const order = lib._openmpt_module_get_current_order(this.module);
    const row = lib._openmpt_module_get_current_row(this.module);
    if (order !== this.order || row !== this.row) {
      this.order = order;
      this.row = row;
      this.port.postMessage({ cmd: 'pos', frame: currentFrame + frames, order, row, seek: this.seek });
    }
    return true;
  }
}

registerProcessor('lumen-vessel', LumenVesselProcessor);
