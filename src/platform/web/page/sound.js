// The music: one AudioContext and worklet for every run of the demo, or, where the browser gives no sound,
// libopenmpt on the page's own thread paced by the clock. The program asks for either through music. A sound
// that does not start after the click, or whose clock or worklet stops while the page's clock goes on (a browser
// with no audio output leaves resume() unsettled for ever), gives way to the silent music where it stood.
import { whichScriptFailed } from './download.js';
import loadModule from './openmpt_module.js';
import { musicFile } from './options.js';
import { reportPaused, reportPosition } from './status.js';

// handed: the frames rendered so far in the chunks given to the program; gain, the viewer's volume; seeks, how
// many times the worklet's module has been moved (its positions from before the last move are no longer heard).
const sound = { context: null, node: null, gain: null, handed: 0, seeks: 0 };

// The program of the run that plays, which is handed the heard chunks and asked for the position in them.
let program = null;

export function followProgram(running) {
  program = running;
}

export const hasSound = () => sound.node !== null;

// How long the context may take to run after the click, and how long its clock, or the worklet's reports of the
// frames it rendered (one at every row, a row lasting 0.12 s), may stand still while the music plays, before the
// page plays on without sound.
const START_MS = 1000;
const STUCK_MS = 1500;

// Called once the page plays without the sound it had: to say so.
let onLost = () => {};

export function whenSoundLost(callback) {
  onLost = callback;
}

// On the user's gesture: a context may start only then.
export function resumeSound() {
  if (!sound.context) return;
  sound.context.resume().catch(() => {});
  setTimeout(() => {
    if (sound.node && !watch.paused && sound.context.state !== 'running') loseSound();
  }, START_MS);
}

// The browser gives the page no way to play the music.
export class NoSound extends Error {}

// libopenmpt's WebAssembly, fetched with the data, for the worklet and the silent music.
let libopenmptWasm = null;

export async function prepareSound(module, wasm) {
  libopenmptWasm = wasm;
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
  const checked = new Promise((resolve, reject) => {
    node.port.onmessage = (event) => {
      const message = event.data;
      if (message.cmd === 'checked') resolve(message.orders);
      else if (message.cmd === 'failed') reject(new Error(`libopenmpt.wasm would not load: ${message.message}`));
      else if (message.cmd === 'pos' && program && message.seek === sound.seeks) {
        program._web_heard_chunk(message.frame - sound.handed, message.order, message.row);
        sound.handed = message.frame;
      }
    };
  });
  node.port.postMessage({ cmd: 'wasm', bytes: wasm });
  node.port.postMessage({ cmd: 'check', bytes: module });
  if ((await checked) === 0) throw new Error(`${musicFile} is not a module libopenmpt can play`);
  sound.context = context;
  sound.node = node;
  sound.gain = new GainNode(context, { gain: volume.muted ? 0 : volume.level });
  sound.gain.connect(context.destination);
}

// The viewer's volume, 0 to 1, and mute, kept for the next visit as the flashes are.
const VOLUME_KEY = 'lumen_vessel.volume';
const volume = { level: 1, muted: false };
try {
  const kept = JSON.parse(localStorage.getItem(VOLUME_KEY));
  if (kept && Number.isFinite(kept.level)) {
    volume.level = Math.min(1, Math.max(0, kept.level));
    volume.muted = kept.muted === true;
  }
} catch {
  // nothing kept, or nothing readable: full volume
}

export const currentVolume = () => ({ ...volume });

export function setVolume(level, muted) {
  volume.level = Math.min(1, Math.max(0, level));
  volume.muted = muted;
  // A short ramp: a step in the gain clicks.
  sound.gain?.gain.setTargetAtTime(muted ? 0 : volume.level, sound.context.currentTime, 0.015);
  try {
    localStorage.setItem(VOLUME_KEY, JSON.stringify(volume));
  } catch {
    // the volume holds for this visit only
  }
}

// libopenmpt on the page's own thread: the program reads the music's rows with it (for seeking, the timeline and
// the poster frame), and without sound it plays the music, rendering what the clock says is due whenever the
// position is asked for, the sound thrown away.
const RATE = 44100;
const BLOCK = 4096;
const quiet = { lib: null, module: 0, left: 0, right: 0, start: 0, rendered: 0, pausedAt: null };

export const pageOpenmpt = () => quiet.lib;

// The page's clock as the silent music counts it: standing still while paused, moved on past every pause.
const quietNow = () => quiet.pausedAt ?? performance.now();

async function loadQuiet() {
  let createLibopenmpt;
  try {
    ({ default: createLibopenmpt } = await import('./libopenmpt.worklet.js'));
  } catch (error) {
    throw await whichScriptFailed(['libopenmpt.worklet.js'], error);
  }
  // What it prints is its log, an abort's last words among them: the page says which failures end the demo.
  quiet.lib ??= await createLibopenmpt({
    wasmBinary: libopenmptWasm,
    printErr: (text) => console.warn(`libopenmpt: ${text}`),
  });
}

// The page's libopenmpt made anew after a call into it failed, while it plays no silent music (which has no other):
// false if it does. WebKit's wasm engine now and then breaks a new instance's first long render (bench/README.md,
// "WebKitGTK").
export async function renewOpenmpt() {
  if (quiet.module !== 0) return false;
  quiet.lib = null;
  await loadQuiet();
  return true;
}

export async function prepareOpenmpt(bytes, wasm) {
  libopenmptWasm = wasm;
  await loadQuiet();
  const lib = quiet.lib;
  const module = loadModule(lib, bytes);
  if (module === 0) throw new Error(`${musicFile} is not a module libopenmpt can play`);
  lib._openmpt_module_destroy(module);
}

const quietMusic = {
  // From the order and row given, where the heard music stopped.
  start(bytes, order = 0, row = 0) {
    const lib = quiet.lib;
    quiet.module = loadModule(lib, bytes);
    if (quiet.module === 0) return 1;
    lib._openmpt_module_set_repeat_count(quiet.module, -1);
    if (order !== 0 || row !== 0) lib._openmpt_module_set_position_order_row(quiet.module, order, row);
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
  // From the start of the row at order, row and `skip` frames on, which is `ms` into the music.
  seek(ms, order, row, skip) {
    const lib = quiet.lib;
    lib._openmpt_module_set_position_order_row(quiet.module, order, row);
    for (let left = skip; left > 0; left -= BLOCK) {
      lib._openmpt_module_read_float_stereo(quiet.module, RATE, Math.min(BLOCK, left), quiet.left, quiet.right);
    }
    quiet.rendered = Math.floor((ms * RATE) / 1000);
    quiet.start = quietNow() - ms;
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

// The sound's clock and the worklet's frames as last seen moving, and when; paused, neither is watched.
const watch = { time: -1, handed: -1, since: 0, paused: false, bytes: null };

// Whether the sound plays on: else the page goes on without it.
function watchSound() {
  const now = performance.now();
  const time = sound.context.currentTime;
  if (watch.paused || (time !== watch.time && sound.handed !== watch.handed)) {
    watch.since = now;
  } else if (now - watch.since > STUCK_MS) {
    loseSound();
    return;
  }
  watch.time = time;
  watch.handed = sound.handed;
}

const heardMusic = {
  start(bytes) {
    if (!sound.node) return 1;
    sound.handed = 0;
    sound.seeks = 0;
    Object.assign(watch, { time: -1, handed: -1, since: performance.now(), paused: false, bytes: bytes.slice() });
    sound.node.connect(sound.gain);
    sound.node.port.postMessage({ cmd: 'play', bytes }, [bytes.buffer]);
    return 0;
  },
  // The program looks it up in the chunks it was handed, given how many of their frames are still to be heard.
  position() {
    watchSound();
    return program._web_heard_position(Math.max(0, Math.ceil(sound.handed - heardFrame())));
  },
  // The worklet moves its module between two render quanta; what it rendered before is dropped as it comes.
  seek(ms, order, row, skip) {
    sound.seeks += 1;
    sound.node.port.postMessage({ cmd: 'seek', order, row, skip, seek: sound.seeks });
  },
  // A suspended context renders nothing and its clock stands still, so the position heard stays.
  pause(paused) {
    watch.paused = paused;
    watch.since = performance.now();
    if (paused) sound.context.suspend().catch(() => {});
    else sound.context.resume().catch(() => {});
  },
  stop() {
    sound.node.port.postMessage({ cmd: 'stop' });
    sound.node.disconnect();
  },
};

// The program asks for silence (--no-sound) when the page has no sound to give.
let playing = null;
let position = { order: 0, row: 0 };

// The sound given up for this run and those after it: the silent music goes on from the position last heard,
// paused if the run is, once its libopenmpt is there (until then the position stands).
let losing = null;

function loseSound() {
  if (losing || !sound.node) return;
  sound.node.port.postMessage({ cmd: 'stop' });
  sound.node.disconnect();
  sound.context.close().catch(() => {});
  losing = loadQuiet().then(() => {
    sound.node = null;
    if (playing === heardMusic) {
      playing = quietMusic.start(watch.bytes, position.order, position.row) === 0 ? quietMusic : null;
      if (watch.paused) quietMusic.pause(true);
    }
    watch.bytes = null;
    onLost();
  }, (error) => console.error(error.message));
}

export const music = {
  start(bytes, silent) {
    playing = silent ? quietMusic : heardMusic;
    const status = playing.start(bytes);
    if (status !== 0) playing = null;
    return status;
  },
  position() {
    const at = playing?.position();
    if (at !== undefined) position = { order: at & 0xffff, row: at >>> 16 };
    reportPosition(position.order, position.row);
    return position.order | (position.row << 16);
  },
  pause(paused) {
    playing?.pause(paused);
    reportPaused(paused);
  },
  seek(ms, order, row, skip) {
    playing.seek(ms, order, row, skip);
  },
  stop() {
    position = { order: 0, row: 0 };
    watch.bytes = null;
    playing?.stop();
    playing = null;
    reportPaused(false);
  },
};
