// The page: fetches the data with a progress bar, waits for a click or key (browsers start sound only after
// one), runs the demo's wasm program in turns on the browser's timer, hands its pictures to the screen worker
// to draw, and shows an end screen. The web backend reaches the page through Module.page. window.lumenVessel
// tells tests and other pages how far it is.
import createLumenVessel from './lumen_vessel.js';
import loadModule from './openmpt_module.js';

const hook = { state: 'loading', order: 0, row: 0, frames: 0, drawn: 0, paused: false };
window.lumenVessel = hook;

const canvas = document.getElementById('screen');
const panels = {
  loading: document.getElementById('loading'),
  start: document.getElementById('start'),
  end: document.getElementById('end'),
};
const query = new URLSearchParams(location.search);
const fast = query.get('module') === 'fast';
const musicFile = fast ? 'fast/lv.xm' : 'lv.xm';

// The gentle flashes: chosen on the start screen or by ?flashes=gentle (?flashes=full undoes it), and kept for
// the next visit. A browser that keeps nothing (storage turned off) still plays the choice of this visit.
const FLASHES_KEY = 'lumen_vessel.flashes';
const gentleBox = document.getElementById('gentle');

function rememberFlashes(value) {
  try {
    localStorage.setItem(FLASHES_KEY, value);
  } catch {
    // nothing kept: the choice holds for this visit only
  }
}

function chooseFlashes() {
  const asked = query.get('flashes');
  if (asked === 'gentle' || asked === 'full') rememberFlashes(asked);
  let kept = null;
  try {
    kept = localStorage.getItem(FLASHES_KEY);
  } catch {
    kept = null;
  }
  gentleBox.checked = (asked ?? kept) === 'gentle';
  hook.gentle = gentleBox.checked;
  gentleBox.addEventListener('change', () => {
    hook.gentle = gentleBox.checked;
    rememberFlashes(gentleBox.checked ? 'gentle' : 'full');
  });
}

function showPanel(name) {
  for (const [key, panel] of Object.entries(panels)) panel.hidden = key !== name;
  document.body.classList.toggle('playing', name === null);
}

// What went wrong, on the end screen, with no way to start.
function fail(error) {
  const text = error instanceof Error ? error.message : String(error);
  console.error(text);
  document.getElementById('end-text').textContent = text;
  document.getElementById('again').hidden = true;
  hook.error = text;
  hook.state = 'ended';
  showPanel('end');
}

const mebibytes = (bytes) => (bytes / 1048576).toFixed(1);

// How long a download may go without a byte before the page gives up on it: ?stall=SECONDS, 30 by default.
const STALL_MS = 1000 * (Number(query.get('stall')) > 0 ? Number(query.get('stall')) : 30);

async function fetchFile(url, options = {}) {
  let response;
  try {
    response = await fetch(url, options);
  } catch {
    if (options.signal?.aborted) throw options.signal.reason;
    throw new Error(`cannot fetch ${url}: the server does not answer`);
  }
  if (!response.ok) throw new Error(`cannot fetch ${url}: ${response.status} ${response.statusText}`);
  return response;
}

// A watchdog over one download: started again by every chunk, it aborts the download that stops coming.
function stallWatch(url) {
  const controller = new AbortController();
  let timer = 0;
  const watch = {
    signal: controller.signal,
    kick() {
      clearTimeout(timer);
      timer = setTimeout(() => controller.abort(new Error(
        `the download of ${url} stalled: nothing came for ${STALL_MS / 1000} s (a slow link may need ?stall=120)`)),
      STALL_MS);
    },
    stop: () => clearTimeout(timer),
  };
  watch.kick();
  return watch;
}

// What a server sends in place of a missing file is often a web page: said as such, and so is an empty file.
function checkData(url, bytes) {
  if (bytes.length === 0) throw new Error(`${url} is empty: the server sent no bytes of it`);
  const start = new TextDecoder().decode(bytes.subarray(0, 256)).trimStart().toLowerCase();
  if (start.startsWith('<!doctype html') || start.startsWith('<html')) {
    throw new Error(`${url} is a web page, not the demo's file: the server answered with HTML in its place`);
  }
}

// Both files, counting their bytes into one bar. A file sent compressed has the length of its compressed form,
// so then the bar knows no total.
async function fetchAll(urls) {
  const bar = document.getElementById('progress');
  const label = document.getElementById('loaded');
  const watches = urls.map(stallWatch);
  const responses = await Promise.all(urls.map((url, i) => fetchFile(url, { signal: watches[i].signal })));
  const lengths = responses.map((response) => (response.headers.get('Content-Encoding') ? 0
    : Number(response.headers.get('Content-Length'))));
  const total = lengths.every((length) => length > 0) ? lengths.reduce((sum, length) => sum + length, 0) : 0;
  let done = 0;
  return Promise.all(responses.map(async (response, i) => {
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      watches[i].kick();
      let read;
      try {
        read = await reader.read();
      } catch (error) {
        throw watches[i].signal.aborted ? watches[i].signal.reason : error;
      }
      const { done: finished, value } = read;
      if (finished) break;
      chunks.push(value);
      done += value.length;
      if (total > 0) bar.style.width = `${Math.min(100, (100 * done) / total)}%`;
      label.textContent = total > 0 ? `${mebibytes(done)} of ${mebibytes(total)} MiB` : `${mebibytes(done)} MiB`;
    }
    watches[i].stop();
    const bytes = new Uint8Array(chunks.reduce((sum, c) => sum + c.length, 0));
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    checkData(urls[i], bytes);
    return bytes;
  }));
}

// ---- Sound: one AudioContext and worklet for every run of the demo ----

// A script that would not load says only that something in it failed: each is fetched to name the one that
// is missing, else the first is named with the browser's words.
async function whichScriptFailed(urls, error) {
  for (const url of urls) {
    try {
      await fetchFile(url);
    } catch (missing) {
      return missing;
    }
  }
  return new Error(`${urls[0]} would not load: ${error.message}`);
}

// handed: the frames rendered so far in the chunks given to the program.
const sound = { context: null, node: null, handed: 0 };

// The browser gives the page no way to play the music.
class NoSound extends Error {}

async function prepareSound(module) {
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
      else if (message.cmd === 'pos' && current) {
        current.program._web_heard_chunk(message.frame - sound.handed, message.order, message.row);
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

async function prepareQuiet(bytes) {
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
    return current.program._web_heard_position(Math.max(0, Math.ceil(sound.handed - heardFrame())));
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
const music = {
  start(bytes, silent) {
    playing = silent ? quietMusic : heardMusic;
    const status = playing.start(bytes);
    if (status !== 0) playing = null;
    return status;
  },
  position() {
    const position = playing.position();
    hook.order = position & 0xffff;
    hook.row = position >>> 16;
    return position;
  },
  pause(paused) {
    playing.pause(paused);
    hook.paused = paused;
  },
  stop() {
    playing?.stop();
    playing = null;
    hook.paused = false;
  },
};

// ---- The screen: the canvas, drawn in a worker of its own where the browser allows it ----

// The picture is scaled as on the desktop: the canvas holds it at the whole factor that reaches the size it is
// shown at in device pixels, each pixel copied; the browser then scales the canvas smoothly to that size (CSS).
// So every picture pixel comes out the same size, and only the screen pixel where two meet is blended.
function canvasFactor() {
  const shown = Math.min(innerWidth / 640, innerHeight / 480) * (window.devicePixelRatio || 1);
  return Math.max(1, Math.ceil(shown - 1e-6));
}

const FRAME_BYTES = 640 * 480 * 4;

// Where the browser can't hand the canvas to a worker: each present draws the picture on the page's thread.
const pageDrawing = {
  context2d: null,
  picture: null, // the 640 x 480 picture, drawn onto the canvas at the whole factor
  image: null,
  open() {
    this.context2d = canvas.getContext('2d', { alpha: false });
    this.picture = document.createElement('canvas');
    this.picture.width = 640;
    this.picture.height = 480;
    return this.context2d !== null && this.picture.getContext('2d') !== null;
  },
  // One ImageData over the program's RGBA buffer, made again only if the memory has grown.
  show(heap, pointer, presented) {
    if (this.image === null || this.image.data.buffer !== heap.buffer) {
      this.image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, FRAME_BYTES), 640, 480);
    }
    this.picture.getContext('2d').putImageData(this.image, 0, 0);
    const factor = canvasFactor();
    if (canvas.width !== 640 * factor) {
      canvas.width = 640 * factor; // which also resets the context's settings
      canvas.height = 480 * factor;
    }
    this.context2d.imageSmoothingEnabled = false;
    this.context2d.drawImage(this.picture, 0, 0, canvas.width, canvas.height);
    if (presented) hook.drawn += 1;
  },
  close() {
    this.context2d.fillStyle = '#000';
    this.context2d.fillRect(0, 0, canvas.width, canvas.height);
  },
};

// At most this many pictures are out with the screen worker: the one it keeps, and those on their way there and
// back. A worker so far behind misses presents until a buffer comes back; the next present sends the newest.
const SCREEN_BUFFERS = 4;

// The canvas in the screen worker (lv-screen.js), which draws the newest picture on the display's frames: each
// present only copies the picture into a buffer and hands it over.
const workerDrawing = {
  worker: null,
  free: [],
  made: 0,
  open: () => true,
  show(heap, pointer, presented) {
    let buffer = this.free.pop();
    if (buffer === undefined) {
      if (this.made === SCREEN_BUFFERS) return;
      this.made += 1;
      buffer = new ArrayBuffer(FRAME_BYTES);
    }
    new Uint8Array(buffer).set(heap.subarray(pointer, pointer + FRAME_BYTES));
    this.worker.postMessage({ cmd: 'frame', buffer, factor: canvasFactor(), presented }, [buffer]);
  },
  close() {
    this.worker.postMessage({ cmd: 'clear' });
  },
};

let drawing = pageDrawing;

// The canvas goes to the screen worker once, for every run, if the browser can draw there.
async function prepareScreen() {
  if (!canvas?.transferControlToOffscreen) return;
  const worker = new Worker('lv-screen.js');
  let drawable = false;
  try {
    drawable = await new Promise((resolve, reject) => {
      worker.onmessage = (event) => resolve(event.data.drawable);
      worker.onerror = (event) => {
        event.preventDefault();
        reject(new Error(event.message || 'the worker would not start'));
      };
    });
  } catch (error) {
    worker.terminate();
    throw await whichScriptFailed(['lv-screen.js'], error);
  }
  if (!drawable) {
    worker.terminate();
    return;
  }
  worker.onerror = null; // from here on, what goes wrong in it is reported as the page's own errors are
  const offscreen = canvas.transferControlToOffscreen();
  worker.postMessage({ cmd: 'open', canvas: offscreen }, [offscreen]);
  worker.onmessage = (event) => {
    workerDrawing.free.push(event.data.buffer);
    if (event.data.cmd === 'drawn' && event.data.presented) hook.drawn += 1;
  };
  workerDrawing.worker = worker;
  drawing = workerDrawing;
}

// ---- One run of the demo: a fresh instance of the program, so that its state starts anew ----

function pageSide(run) {
  let timer = 0;
  return {
    windowOpen: () => canvas !== null,
    timerStart(period) {
      timer = setInterval(() => {
        run.frameDue = true;
        run.turn();
      }, period);
    },
    timerStop() {
      clearInterval(timer);
    },
    takeFrameDue() {
      const due = run.frameDue;
      run.frameDue = false;
      return due;
    },
    displayOpen: () => drawing.open(),
    show(heap, pointer, presented) {
      drawing.show(heap, pointer, presented);
      if (presented) hook.frames += 1;
    },
    // The window's end takes the picture away, as on the desktop.
    displayClose: () => drawing.close(),
    musicStart: music.start,
    musicPosition: music.position,
    musicStop: music.stop,
    musicPause: music.pause,
    message(caption, text) {
      run.message = `${caption}: ${text}`;
    },
  };
}

let wasm = null;
let data = null;
let current = null;

async function startRun() {
  hook.frames = 0;
  hook.drawn = 0;
  hook.order = 0;
  hook.row = 0;
  const run = {
    frameDue: false, fullscreen: false, message: '', missing: [], turn: () => {}, key: () => false, stop: () => {},
  };
  const program = await createLumenVessel({
    page: pageSide(run),
    noInitialRun: true,
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(wasm, imports).then((instance) => done(instance));
      return {};
    },
    // The names of the entries the demo could not load, one a line.
    print: (text) => {
      console.log(text);
      run.missing.push(text);
    },
    // What the shell says when it can't run, to show on the end screen.
    printErr: (text) => {
      console.error(text);
      run.message ||= text;
    },
  });
  program.FS.writeFile('lv.dat', data.dat);
  program.FS.writeFile('lv.xm', data.xm);
  current = run;
  run.program = program;
  // The program decides what a key does; true when it ends the demo.
  run.key = (name, altHeld) => program.ccall('web_key', 'number', ['string', 'number'], [name, altHeld ? 1 : 0]) !== 0;
  run.stop = () => program._web_stop_request();
  run.turn = () => {
    if (current !== run) return;
    let running = 0;
    try {
      running = program._web_turn();
    } catch (error) {
      if (error?.name !== 'ExitStatus') console.error(error);
    }
    if (!running) end(run);
  };
  program.callMain([...(sound.node ? [] : ['--no-sound']), ...(gentleBox.checked ? ['--gentle'] : [])]);
  run.turn();
}

function end(run) {
  if (current !== run) return;
  current = null;
  music.stop();
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  if (run.missing.length > 0) {
    const names = run.missing.slice(0, 4).join(', ') + (run.missing.length > 4 ? ', ...' : '');
    const lacks = `lv.dat is not the demo's archive, or a damaged one: the demo could not load ${run.missing.length} ` +
      `of its entries (${names})`;
    fail(run.message ? `${lacks}; ${run.message}` : lacks);
    return;
  }
  if (run.message) {
    fail(run.message);
    return;
  }
  hook.state = 'ended';
  showPanel('end');
  document.getElementById('again').focus();
}

// Every key goes to the program; the browser keeps none of those that end the demo.
function onKey(event) {
  if (current === null) return;
  if (current.key(event.key, event.altKey)) event.preventDefault();
  current.turn();
}

// In full screen the browser keeps Escape to itself: it leaves full screen and the page sees no key. So leaving
// the full screen a run went into ends that run, as Escape does.
function onFullscreenChange() {
  if (current === null) return;
  if (document.fullscreenElement) current.fullscreen = true;
  else if (current.fullscreen) {
    current.key('Escape', false);
    current.turn();
  }
}

// The keys that start the demo: the ones that browsers count as a user's gesture (so that sound may start), and
// that mean nothing else to the browser or the page. Escape, modifiers, function keys and shortcuts do not.
// Space on the gentle choice turns it over instead.
const startsDemo = (event) => (event.key.length === 1 || event.key === 'Enter') &&
  !event.ctrlKey && !event.metaKey && !event.altKey && !event.target.closest?.('a') &&
  !(event.key === ' ' && event.target === gentleBox);

// The user's gesture: sound may start, and full screen may be asked for.
function begin() {
  if (hook.state !== 'ready' && hook.state !== 'ended') return;
  hook.state = 'playing'; // from here on, another click or key starts nothing
  showPanel(null);
  if (sound.context) sound.context.resume();
  document.documentElement.requestFullscreen?.().catch(() => {});
  startRun().catch(fail);
}

// Streaming needs the server to call the file application/wasm; any other server's bytes are compiled whole.
async function compileProgram() {
  const response = await fetchFile('lumen_vessel.wasm');
  if (response.headers.get('Content-Type')?.startsWith('application/wasm')) {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}

async function main() {
  showPanel('loading');
  chooseFlashes();
  const compiled = compileProgram();
  compiled.catch(() => {}); // awaited below, unless fetching the data fails first and is the failure shown
  const screenReady = prepareScreen();
  screenReady.catch(() => {}); // the same
  const [dat, xm] = await fetchAll(['lv.dat', musicFile]);
  data = { dat, xm };
  // Where the browser gives no sound, the start screen says why and offers to play without it.
  try {
    await prepareSound(xm.slice());
  } catch (error) {
    if (!(error instanceof NoSound)) throw error;
    await prepareQuiet(xm.slice());
    hook.silent = true;
    document.getElementById('play').textContent = 'Play without sound';
    document.getElementById('start-note').textContent = `No sound here: ${error.message} \u00b7 Escape ends it`;
  }
  wasm = await compiled;
  await screenReady;
  hook.state = 'ready';
  showPanel('start');
  document.getElementById('play').focus();
  document.getElementById('play').addEventListener('click', begin);
  document.getElementById('again').addEventListener('click', begin);
  window.addEventListener('keydown', (event) => {
    if (hook.state !== 'ready') {
      onKey(event);
    } else if (startsDemo(event)) {
      event.preventDefault();
      begin();
    }
  });
  document.addEventListener('fullscreenchange', onFullscreenChange);
  // Leaving the page ends the demo as a window-manager close ends it on the desktop.
  window.addEventListener('pagehide', () => current?.stop());
}

main().catch(fail);
