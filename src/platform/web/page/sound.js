// The music: one AudioContext and worklet for every run of the demo, or, where the browser gives no sound,
// libopenmpt on the page's own thread paced by the clock. The program asks for either through music.
import { whichScriptFailed } from './download.js';
import loadModule from './openmpt_module.js';
import { musicFile } from './options.js';
import { reportPaused, reportPosition } from './status.js';

// handed: the frames rendered so far in the chunks given to the program.
const sound = { context: null, node: null, handed: 0 };

// The program of the run that plays, which is handed the heard chunks and asked for the position in them.
let program = null;

export function followProgram(running) {
  program = running;
}

export const hasSound = () => sound.node !== null;

// On the user's gesture: a context may start only then.
export function resumeSound() {
  if (sound.context) sound.context.resume();
}

// The browser gives the page no way to play the music.
export class NoSound extends Error {}

export async function prepareSound(module) {
  // Audio worklets exist only in a secure context: https, or a page from this machine.
  if (!window.isSecureContext) {
    throw new NoSound('the music needs the page over https, or from localhost: ' +
      'browsers give plain http no audio worklet');
  }
  if (!window.AudioContext || !window.AudioWorkletNode) {
    throw new NoSound('this browser has no audio worklets for the music');
  }
  const context = new AudioContext(); // suspended until the click
  try {
    await context.audioWorklet.addModule('lv-worklet.js');
  } catch (error) {
    throw await whichScriptFailed(['lv-worklet.js', 'libopenmpt.worklet.js'], error);
  }
  const node = new AudioWorkletNode(context, 'lumen-vessel', { numberOfInputs: 0, outputChannelCount: [2] });
  const checked = new Promise((resolve) => {
    node.port.onmessage = (event) => {
      const message = event.data;
      if (message.cmd === 'checked') resolve(message.orders);
      else if (message.cmd === 'pos' && program) {
        program._web_heard_chunk(message.frame - sound.handed, message.order, message.row);
        sound.handed = message.frame;
      }
    };
  });
  node.port.postMessage({ cmd: 'check', bytes: module });
  if ((await checked) === 0) throw new Error(`${musicFile} is not a module libopenmpt can play`);
  sound.context = context;
  sound.node = node;
}

// Without sound: libopenmpt on the page's own thread, rendering what the clock says is due whenever the position
// is asked for, the sound thrown away.
const RATE = 44100;
const BLOCK = 4096;
const quiet = { lib: null, module: 0, left: 0, right: 0, start: 0, rendered: 0, pausedAt: null };

// The page's clock as the silent music counts it: standing still while paused, moved on past every pause.
const quietNow = () => quiet.pausedAt ?? performance.now();

export async function prepareQuiet(bytes) {
  let createLibopenmpt;
  try {
    ({ default: createLibopenmpt } = await import('./libopenmpt.worklet.js'));
  } catch (error) {
    throw await whichScriptFailed(['libopenmpt.worklet.js'], error);
  }
  quiet.lib = await createLibopenmpt();
  const lib = quiet.lib;
  const module = loadModule(lib, bytes);
  if (module === 0) throw new Error(`${musicFile} is not a module libopenmpt can play`);
  lib._openmpt_module_destroy(module);
}

const quietMusic = {
  start(bytes) {
    const lib = quiet.lib;
    quiet.module = loadModule(lib, bytes);
    if (quiet.module === 0) return 1;
    lib._openmpt_module_set_repeat_count(quiet.module, -1);
    quiet.left = lib._malloc(4 * BLOCK);
    quiet.right = lib._malloc(4 * BLOCK);
    quiet.start = performance.now();
    quiet.rendered = 0;
    quiet.pausedAt = null;
    return 0;
  },
  pause(paused) {
    if (paused) quiet.pausedAt = performance.now();
    else if (quiet.pausedAt !== null) {
      quiet.start += performance.now() - quiet.pausedAt;
      quiet.pausedAt = null;
    }
  },
  position() {
    const lib = quiet.lib;
    const due = Math.floor(((quietNow() - quiet.start) * RATE) / 1000);
    while (quiet.rendered < due) {
      const frames = Math.min(BLOCK, due - quiet.rendered);
      lib._openmpt_module_read_float_stereo(quiet.module, RATE, frames, quiet.left, quiet.right);
      quiet.rendered += frames;
    }
    return (lib._openmpt_module_get_current_order(quiet.module) & 0xffff) |
      (lib._openmpt_module_get_current_row(quiet.module) << 16);
  },
  stop() {
    const lib = quiet.lib;
    lib._openmpt_module_destroy(quiet.module);
    lib._free(quiet.left);
    lib._free(quiet.right);
    quiet.module = 0;
  },
};

// The frame of the sound reaching the ears now: what the context has rendered, less the time the sound takes
// through the system to the output.
function heardFrame() {
  const c = sound.context;
  return (c.currentTime - (c.baseLatency || 0) - (c.outputLatency || 0)) * c.sampleRate;
}

const heardMusic = {
  start(bytes) {
    if (!sound.node) return 1;
    sound.handed = 0;
    sound.node.connect(sound.context.destination);
    sound.node.port.postMessage({ cmd: 'play', bytes }, [bytes.buffer]);
    return 0;
  },
  // The program looks it up in the chunks it was handed, given how many of their frames are still to be heard.
  position() {
    return program._web_heard_position(Math.max(0, Math.ceil(sound.handed - heardFrame())));
  },
  // A suspended context renders nothing and its clock stands still, so the position heard stays.
  pause(paused) {
    if (paused) sound.context.suspend();
    else sound.context.resume();
  },
  stop() {
    sound.node.port.postMessage({ cmd: 'stop' });
    sound.node.disconnect();
  },
};

// The program asks for silence (--no-sound) when the page has no sound to give.
let playing = null;
export const music = {
  start(bytes, silent) {
    playing = silent ? quietMusic : heardMusic;
    const status = playing.start(bytes);
    if (status !== 0) playing = null;
    return status;
  },
  position() {
    const position = playing.position();
    reportPosition(position & 0xffff, position >>> 16);
    return position;
  },
  pause(paused) {
    playing.pause(paused);
    reportPaused(paused);
  },
  stop() {
    playing?.stop();
    playing = null;
    reportPaused(false);
  },
};
