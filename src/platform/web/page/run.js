// One run of the demo: a fresh instance of the program, so that its state starts anew, driven in turns on the
// browser's timer and on each key. The web backend reaches the page through the program's Module.page.
import createLumenVessel from './lumen_vessel.js';
import { FRAME_BYTES } from './picture.js';
import { followProgram, music, pageOpenmpt, renewOpenmpt } from './sound.js';
import { canvas, screen } from './screen.js';
import { countFrame, reportRunStart } from './status.js';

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
    displayOpen: () => screen.open(),
    show(heap, pointer, presented) {
      screen.show(heap, pointer, presented);
      if (presented) countFrame();
    },
    // The window's end takes the picture away, as on the desktop.
    displayClose: () => screen.close(),
    musicStart: music.start,
    musicPosition: music.position,
    musicStop: music.stop,
    musicPause: music.pause,
    musicSeek: music.seek,
    message(caption, text) {
      run.message = `${caption}: ${text}`;
    },
  };
}

// The run that plays, null between runs.
let current = null;

export const currentRun = () => current;

// What went wrong in a run that ended, or null when it ran to its end.
function failure(run) {
  if (run.missing.length > 0) {
    const names = run.missing.slice(0, 4).join(', ') + (run.missing.length > 4 ? ', ...' : '');
    const lacks = `lv.dat is not the demo's archive, or a damaged one: the demo could not load ${run.missing.length} ` +
      `of its entries (${names})`;
    return run.message ? `${lacks}; ${run.message}` : lacks;
  }
  return run.message || null;
}

function end(run, ended) {
  if (current !== run) return;
  current = null;
  music.stop();
  followProgram(null);
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  ended(failure(run));
}

// An instance of the program, its files in place. The page's libopenmpt reads the music's rows for it.
async function instance(wasm, data, options) {
  const program = await createLumenVessel({
    noInitialRun: true,
    openmpt: pageOpenmpt(),
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(wasm, imports).then((made) => done(made));
      return {};
    },
    ...options,
  });
  program.FS.writeFile('lv.dat', data.dat);
  program.FS.writeFile('lv.xm', data.xm);
  return program;
}

// Reading the music's rows is the first long render in the page's libopenmpt, which WebKit's wasm engine now and
// then breaks with a trap (bench/README.md, "WebKitGTK"). The program that read them and that libopenmpt are
// then made anew and the rows read again, a few times at most; any other failure is the caller's.
const ROW_READS = 3;

async function afterRowsFailed(error, attempt) {
  if (!(error instanceof WebAssembly.RuntimeError) || attempt >= ROW_READS || !(await renewOpenmpt())) throw error;
  console.warn(`libopenmpt failed reading the music's rows, read again: ${error.message}`);
}

// The frame a run shows at `ms`, for the start screen: RGBA at the picture's size, or null where the program
// could not draw it. One instance draws every poster, started for no run. With no moment asked for, the finale's
// title card near the end, which names the demo and its makers.
let posterProgram = null;
const TITLE_CARD = 0.97; // of the demo's length

export async function drawPoster({ wasm, data }, ms, gentle) {
  for (let attempt = 1; ; attempt++) {
    posterProgram ??= await instance(wasm, data, { print: () => {}, printErr: () => {} });
    try {
      const moment = ms ?? Math.round(TITLE_CARD * posterProgram._web_length());
      const pixels = posterProgram._web_poster(moment, gentle ? 1 : 0);
      return pixels === 0 ? null : posterProgram.HEAPU8.slice(pixels, pixels + FRAME_BYTES);
    } catch (error) {
      posterProgram = null;
      await afterRowsFailed(error, attempt);
    }
  }
}

// What the program tells of the moment and does with it: the time shown and the length in milliseconds (null
// while the music's rows are not known), a seek, the gentle flashes from the next frame on, the scene changes,
// the frame on screen as a PNG.
function player(program) {
  const length = () => program._web_length() || null;
  return {
    now: () => program._web_time(),
    length,
    seekTo: (ms) => program._web_seek(ms) !== 0,
    setGentle: (gentle) => program._web_set_gentle(gentle ? 1 : 0),
    scenes: () => JSON.parse(program.UTF8ToString(program._web_chapters())),
    framePng() {
      const size = program._web_frame_png();
      return size === 0 ? null : program.HEAPU8.slice(program._web_png_bytes(), program._web_png_bytes() + size);
    },
  };
}

// A run made ready: a fresh instance of the program with its files, the music's rows read, which takes a
// noticeable moment (a quarter of a second) that would otherwise stall the first frames of the demo.
async function makeRun({ wasm, data }) {
  const run = {
    frameDue: false, fullscreen: false, message: '', missing: [], turn: () => {}, key: () => false, stop: () => {},
  };
  for (let attempt = 1; ; attempt++) {
    const program = await instance(wasm, data, {
      page: pageSide(run),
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
    run.program = program;
    Object.assign(run, player(program));
    try {
      run.length();
      return run;
    } catch (error) {
      await afterRowsFailed(error, attempt);
    }
  }
}

// The next run, made ready while the viewer reads the start or the end screen.
let next = null;

export function prepareRun(assets) {
  next = makeRun(assets);
  next.catch(() => {}); // said when the run is started
}

// The program compiled as wasm and the files for its file system, its command line; ended(failure) when it is
// over.
export async function startRun(assets, args, ended) {
  const run = await (next ?? makeRun(assets));
  next = null;
  reportRunStart();
  const { program } = run;
  current = run;
  // Full screen may have come while the program was made, with no run to see it: leaving it still ends the run.
  run.fullscreen = document.fullscreenElement !== null;
  followProgram(program);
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
    if (!running) end(run, ended);
  };
  program.callMain(args);
  run.turn();
}
