// One run of the demo: a fresh instance of the program, so that its state starts anew, driven in turns on the
// browser's timer and on each key. The web backend reaches the page through the program's Module.page.
import createLumenVessel from './lumen_vessel.js';
import { followProgram, music } from './sound.js';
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

// The program compiled as wasm, the files for its file system, its command line; ended(failure) when it is over.
export async function startRun({ wasm, data, args }, ended) {
  reportRunStart();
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
  followProgram(program);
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
    if (!running) end(run, ended);
  };
  program.callMain(args);
  run.turn();
}
