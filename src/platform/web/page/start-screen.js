// The page's panels over the picture: loading with its progress bar, the start screen with the warning and the
// gentle choice, and the end screen, which also says what went wrong.
import { flashesAsked } from './options.js';
import { HEIGHT, WIDTH } from './picture.js';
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

// The words of the start screen follow the viewer's input: a finger taps, and has no Escape; keys and a mouse
// click. A touch screen starts with the words for touch; the first key or mouse press changes them.
const words = { touch: matchMedia('(hover: none) and (pointer: coarse)').matches, silentReason: null };

function sayHowToStart() {
  const play = document.getElementById('play');
  const note = document.getElementById('start-note');
  if (words.silentReason !== null) {
    play.textContent = words.touch ? 'Tap to play without sound' : 'Play without sound';
    note.textContent = `No sound here: ${words.silentReason}${words.touch ? '' : ' \u00b7 Escape ends it'}`;
  } else {
    play.textContent = words.touch ? 'Tap to start' : 'Click or press a key to start';
    note.textContent = words.touch ? 'with sound \u00b7 tap the picture for the controls'
      : 'with sound \u00b7 Space pauses \u00b7 Escape ends it';
  }
}

export function followInput() {
  const follow = (touch) => {
    if (touch === words.touch) return;
    words.touch = touch;
    sayHowToStart();
  };
  window.addEventListener('pointerdown', (event) => follow(event.pointerType === 'touch'), { capture: true });
  window.addEventListener('keydown', () => follow(false), { capture: true });
  sayHowToStart();
}

export const byTouch = () => words.touch;

// Where the browser gives no sound, the start screen says why and offers to play without it.
export function offerSilence(reason) {
  words.silentReason = reason;
  sayHowToStart();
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

// ?flashes= first, then the choice kept from before, then the system's wish for less motion.
export function chooseFlashes() {
  if (flashesAsked !== null) rememberFlashes(flashesAsked);
  let kept = null;
  try {
    kept = localStorage.getItem(FLASHES_KEY);
  } catch {
    kept = null;
  }
  const lessMotion = matchMedia('(prefers-reduced-motion: reduce)').matches ? 'gentle' : 'full';
  gentleBox.checked = (flashesAsked ?? kept ?? lessMotion) === 'gentle';
  reportGentle(gentleBox.checked);
  gentleBox.addEventListener('change', () => setGentle(gentleBox.checked));
}

// The viewer's choice, from the start screen or the controls: kept for the next visit.
export function setGentle(gentle) {
  gentleBox.checked = gentle;
  reportGentle(gentle);
  rememberFlashes(gentle ? 'gentle' : 'full');
}

// The start screen waits for the click or key that starts the demo.
export function showStart(begin) {
  showPanel('start');
  const play = document.getElementById('play');
  play.focus();
  play.addEventListener('click', begin);
  document.getElementById('again').addEventListener('click', begin);
}

// The credits and the licence, from the info file: its sections are headed by a word in capitals, their lines
// indented below it, a line of dots leading from a part to its authors.
function section(nfo, heading) {
  const lines = nfo.split('\n');
  const at = lines.findIndex((line) => line.trim() === heading);
  if (at < 0) return [];
  const body = [];
  for (const line of lines.slice(at + 1)) {
    if (!/^\s{3,}\S/.test(line)) break;
    body.push(line.trim());
  }
  return body;
}

export function showCredits(nfo) {
  const credits = document.getElementById('credits');
  const parts = [];
  let prose = [];
  const flush = () => {
    if (prose.length > 0) parts.push(['', prose.join(' ')]);
    prose = [];
  };
  for (const line of section(nfo, 'CREDITS')) {
    const led = /^(.*?)\s*\.{3,}\s*(.*)$/.exec(line);
    if (led) {
      flush();
      parts.push([led[1], led[2]]);
    } else {
      prose.push(line);
    }
  }
  flush();
  const licence = section(nfo, 'LICENCE').join(' ');
  if (licence) parts.push(['licence', licence]);
  credits.replaceChildren(...parts.map(([part, text]) => {
    const row = document.createElement('span');
    row.className = 'credit';
    if (part) {
      const name = document.createElement('b');
      name.textContent = `${part} `;
      row.append(name);
    }
    row.append(text);
    return row;
  }));
}

// A frame of the demo on the start screen, as its program drew it: RGBA at the picture's size.
export function showPoster(rgba) {
  const poster = document.getElementById('poster');
  poster.width = WIDTH;
  poster.height = HEIGHT;
  poster.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), WIDTH, HEIGHT), 0, 0);
  poster.hidden = false;
}
