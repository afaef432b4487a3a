// The page's panels over the picture: loading with its progress bar, the start screen with the warning and the
// gentle choice, and the end screen, which also says what went wrong.
import { flashesAsked } from './options.js';
import { reportError, reportGentle, reportState } from './status.js';

const panels = {
  loading: document.getElementById('loading'),
  start: document.getElementById('start'),
  end: document.getElementById('end'),
};

// null shows none: the demo plays.
export function showPanel(name) {
  for (const [key, panel] of Object.entries(panels)) panel.hidden = key !== name;
  document.body.classList.toggle('playing', name === null);
}

// What went wrong, on the end screen, with no way to start.
export function fail(error) {
  const text = error instanceof Error ? error.message : String(error);
  console.error(text);
  document.getElementById('end-text').textContent = text;
  document.getElementById('again').hidden = true;
  reportError(text);
  reportState('ended');
  showPanel('end');
}

export function showEnd() {
  reportState('ended');
  showPanel('end');
  document.getElementById('again').focus();
}

const mebibytes = (bytes) => (bytes / 1048576).toFixed(1);

// The bytes come in: total is 0 when it is not known.
export function showLoaded(done, total) {
  if (total > 0) document.getElementById('progress').style.width = `${Math.min(100, (100 * done) / total)}%`;
  document.getElementById('loaded').textContent = total > 0 ? `${mebibytes(done)} of ${mebibytes(total)} MiB`
    : `${mebibytes(done)} MiB`;
}

// Where the browser gives no sound, the start screen says why and offers to play without it.
export function offerSilence(reason) {
  document.getElementById('play').textContent = 'Play without sound';
  document.getElementById('start-note').textContent = `No sound here: ${reason} \u00b7 Escape ends it`;
}

// The gentle flashes: chosen on the start screen or by ?flashes=gentle (?flashes=full undoes it), and kept for
// the next visit. A browser that keeps nothing (storage turned off) still plays the choice of this visit.
const FLASHES_KEY = 'lumen_vessel.flashes';
export const gentleBox = document.getElementById('gentle');

function rememberFlashes(value) {
  try {
    localStorage.setItem(FLASHES_KEY, value);
  } catch {
    // nothing kept: the choice holds for this visit only
  }
}

export function chooseFlashes() {
  if (flashesAsked !== null) rememberFlashes(flashesAsked);
  let kept = null;
  try {
    kept = localStorage.getItem(FLASHES_KEY);
  } catch {
    kept = null;
  }
  gentleBox.checked = (flashesAsked ?? kept) === 'gentle';
  reportGentle(gentleBox.checked);
  gentleBox.addEventListener('change', () => {
    reportGentle(gentleBox.checked);
    rememberFlashes(gentleBox.checked ? 'gentle' : 'full');
  });
}

// The start screen waits for the click or key that starts the demo.
export function showStart(begin) {
  showPanel('start');
  const play = document.getElementById('play');
  play.focus();
  play.addEventListener('click', begin);
  document.getElementById('again').addEventListener('click', begin);
}
