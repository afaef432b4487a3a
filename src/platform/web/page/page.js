// The page: fetches the data with a progress bar, waits for a click or key (browsers start sound only after
// one), runs the demo's wasm program in turns on the browser's timer, hands its pictures to the screen worker
// to draw, and shows an end screen. Each part is a module of its own; this one puts them together.
import { listen } from './controls.js';
import { compileProgram, fetchAll } from './download.js';
import { musicFile } from './options.js';
import { startRun } from './run.js';
import { prepareScreen } from './screen.js';
import { hasSound, NoSound, prepareQuiet, prepareSound, resumeSound } from './sound.js';
import { chooseFlashes, fail, gentleBox, offerSilence, showEnd, showLoaded, showPanel, showStart }
  from './start-screen.js';
import { currentState, reportSilent, reportState } from './status.js';

let wasm = null;
let data = null;

// The user's gesture: sound may start, and full screen may be asked for.
function begin() {
  const state = currentState();
  if (state !== 'ready' && state !== 'ended') return;
  reportState('playing'); // from here on, another click or key starts nothing
  showPanel(null);
  resumeSound();
  document.documentElement.requestFullscreen?.().catch(() => {});
  const args = [...(hasSound() ? [] : ['--no-sound']), ...(gentleBox.checked ? ['--gentle'] : [])];
  startRun({ wasm, data, args }, (failure) => (failure === null ? showEnd() : fail(failure))).catch(fail);
}

async function main() {
  showPanel('loading');
  chooseFlashes();
  const compiled = compileProgram();
  compiled.catch(() => {}); // awaited below, unless fetching the data fails first and is the failure shown
  const screenReady = prepareScreen();
  screenReady.catch(() => {}); // the same
  const [dat, xm] = await fetchAll(['lv.dat', musicFile], showLoaded);
  data = { dat, xm };
  try {
    await prepareSound(xm.slice());
  } catch (error) {
    if (!(error instanceof NoSound)) throw error;
    await prepareQuiet(xm.slice());
    reportSilent();
    offerSilence(error.message);
  }
  wasm = await compiled;
  await screenReady;
  reportState('ready');
  showStart(begin);
  listen(begin);
}

main().catch(fail);
