// The page: fetches the data with a progress bar, waits for a click, tap or key (browsers start sound only after
// one), runs the demo's wasm program in turns on the browser's timer, hands its pictures to the screen worker
// to draw, with the player's controls over them, and shows an end screen. Each part is a module of its own;
// this one puts them together.
import { controlsFor, controlsGone, listen } from './controls.js';
import { compileProgram, fetchAll } from './download.js';
import { musicFile, startAsked } from './options.js';
import { requestFullScreen, seekTo, length } from './player.js';
import { drawPoster, prepareRun, startRun } from './run.js';
import { prepareScreen } from './screen.js';
import { hasSound, NoSound, prepareOpenmpt, prepareSound, resumeSound } from './sound.js';
import * as startScreen from './start-screen.js';
import { currentState, reportSilent, reportState } from './status.js';

let wasm = null;
let data = null;
let firstRun = true;

// ?t= on the first run: a moment past the end is no moment of the demo.
function startWhereAsked() {
  if (!firstRun || startAsked === null || length() === null) return;
  firstRun = false;
  if (startAsked < length()) seekTo(startAsked);
  else console.warn(`?t= asks for ${startAsked / 1000} s, past the demo's end: starting at the beginning`);
}

function ended(failure) {
  controlsGone();
  if (failure === null) {
    startScreen.showEnd();
    prepareRun({ wasm, data });
  } else {
    startScreen.fail(failure);
  }
}

// The user's gesture: sound may start, and full screen may be asked for.
function begin(byTouch) {
  const state = currentState();
  if (state !== 'ready' && state !== 'ended') return;
  reportState('playing'); // from here on, another click or key starts nothing
  startScreen.showPanel(null);
  resumeSound();
  requestFullScreen();
  const args = [...(hasSound() ? [] : ['--no-sound']), ...(startScreen.gentleBox.checked ? ['--gentle'] : [])];
  startRun({ wasm, data }, args, ended).then(() => {
    controlsFor(byTouch);
    startWhereAsked();
  }).catch(startScreen.fail);
}

// The poster: the moment a link asks for, else the demo's own title card; gentle if the choice is.
async function showPoster() {
  const pixels = await drawPoster({ wasm, data }, startAsked, startScreen.gentleBox.checked);
  if (pixels !== null) startScreen.showPoster(pixels);
}

// The info file gives the start screen its credits; without it the start screen has none.
async function fetchCredits() {
  try {
    const response = await fetch('lumen_vessel.nfo');
    if (response.ok) startScreen.showCredits(await response.text());
  } catch {
    // no credits shown
  }
}

async function main() {
  startScreen.showPanel('loading');
  startScreen.chooseFlashes();
  startScreen.followInput();
  const compiled = compileProgram();
  compiled.catch(() => {}); // awaited below, unless fetching the data fails first and is the failure shown
  const screenReady = prepareScreen();
  screenReady.catch(() => {}); // the same
  const credits = fetchCredits();
  const [dat, xm] = await fetchAll(['lv.dat', musicFile], startScreen.showLoaded);
  data = { dat, xm };
  try {
    await prepareSound(xm.slice());
  } catch (error) {
    if (!(error instanceof NoSound)) throw error;
    reportSilent();
    startScreen.offerSilence(error.message);
  }
  await prepareOpenmpt(xm.slice());
  wasm = await compiled;
  await screenReady;
  await credits;
  await showPoster();
  startScreen.gentleBox.addEventListener('change', () => showPoster().catch(startScreen.fail));
  reportState('ready');
  startScreen.showStart(() => begin(startScreen.byTouch()));
  listen(begin);
  prepareRun({ wasm, data });
}

main().catch(startScreen.fail);
