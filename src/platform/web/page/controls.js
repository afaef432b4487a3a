// The viewer's keys and the controls over the picture. Before the start, the keys that start the demo; then
// the player's keys (arrows, Home, M, F) are the page's, and every other key goes to the program of the run.
// The controls show on a move of the mouse or a tap and go after two still seconds.
import * as player from './player.js';
import { currentRun } from './run.js';
import { gentleBox, setGentle } from './start-screen.js';
import { currentState, isPaused } from './status.js';

const bar = document.getElementById('controls');
const timeline = document.getElementById('timeline');
const tip = document.getElementById('tip');
const said = document.getElementById('c-said');
const get = (id) => document.getElementById(id);

const STILL_MS = 2000;

// ---- Keys ----

const playerKeys = {
  ArrowLeft: () => player.seekBy(-5000),
  ArrowRight: () => player.seekBy(5000),
  Home: () => player.seekTo(0),
  m: player.toggleMute,
  M: player.toggleMute,
  f: player.toggleFullScreen,
  F: player.toggleFullScreen,
};

// A control with the focus takes its own keys: Space on a button presses it, arrows move the volume.
const ownKeys = (event) => event.target instanceof Element && event.target.closest('#controls') !== null &&
  [' ', 'Enter', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End'].includes(event.key);

// The program decides what the rest do; the browser keeps none of those that end the demo.
function onKey(event) {
  const run = currentRun();
  if (run === null || ownKeys(event)) return;
  const plain = !event.altKey && !event.ctrlKey && !event.metaKey;
  if (plain && playerKeys[event.key]) {
    event.preventDefault();
    playerKeys[event.key]();
    return;
  }
  if (run.key(event.key, event.altKey)) event.preventDefault();
  run.turn();
}

// The keys that start the demo: the ones that browsers count as a user's gesture (so that sound may start), and
// that mean nothing else to the browser or the page. Escape, modifiers, function keys and shortcuts do not.
// Space on the gentle choice turns it over instead.
const startsDemo = (event) => (event.key.length === 1 || event.key === 'Enter') &&
  !event.ctrlKey && !event.metaKey && !event.altKey && !event.target.closest?.('a') &&
  !(event.key === ' ' && event.target === gentleBox);

// ---- The controls ----

const view = { stillTimer: 0, dragging: false, over: false, chapters: [], length: null, awake: false };

function showControls() {
  if (currentRun() === null) return;
  bar.classList.remove('away');
  document.body.classList.add('pointing');
  clearTimeout(view.stillTimer);
  view.stillTimer = setTimeout(hideWhenStill, STILL_MS);
}

function hideWhenStill() {
  if (view.dragging || view.over) {
    view.stillTimer = setTimeout(hideWhenStill, STILL_MS);
    return;
  }
  hideControls();
}

function hideControls() {
  clearTimeout(view.stillTimer);
  bar.classList.add('away');
  document.body.classList.remove('pointing');
  tip.hidden = true;
}

const clock = (ms) => {
  const seconds = Math.floor(ms / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
};

// The chapter a moment falls in: the last scene change at or before it.
function chapterAt(ms) {
  let found = null;
  for (const chapter of view.chapters) if (chapter.ms <= ms) found = chapter;
  return found;
}

// The run's length and scene changes, once its program can tell them.
function laidOut() {
  if (view.length !== null) return true;
  const run = currentRun();
  const length = run?.length() ?? null;
  if (!length) return false;
  view.length = length;
  view.chapters = run.scenes();
  const marks = get('chapters');
  marks.replaceChildren(...view.chapters.slice(1).map((chapter) => {
    const mark = document.createElement('i');
    mark.style.left = `${(100 * chapter.ms) / length}%`;
    return mark;
  }));
  timeline.hidden = false;
  return true;
}

function showState() {
  const paused = isPaused();
  bar.classList.toggle('paused', paused);
  bar.classList.toggle('muted', player.muted());
  get('c-play').setAttribute('aria-label', paused ? 'Play' : 'Pause');
  get('c-play').title = paused ? 'Play (Space)' : 'Pause (Space)';
  const awake = currentRun() !== null && !paused && !document.hidden;
  if (awake !== view.awake) {
    view.awake = awake;
    player.keepAwake(awake);
  }
  if (!laidOut()) return;
  const at = player.now();
  get('c-time').textContent = `${clock(at)} / ${clock(view.length)}`;
  const share = `${Math.min(100, (100 * at) / view.length)}%`;
  get('elapsed').style.width = share;
  get('thumb').style.left = share;
  timeline.setAttribute('aria-valuenow', String(Math.round(at / 1000)));
  timeline.setAttribute('aria-valuetext', `${clock(at)} of ${clock(view.length)}`);
}

function tick() {
  if (currentRun() === null) return;
  showState();
  requestAnimationFrame(tick);
}

// The moment under a pointer on the timeline, and the tip that names it.
function momentAt(event) {
  const box = timeline.getBoundingClientRect();
  const share = Math.min(1, Math.max(0, (event.clientX - box.left) / box.width));
  return { ms: Math.round(share * view.length), x: share * box.width };
}

function showTip(event) {
  if (!laidOut()) return;
  const { ms, x } = momentAt(event);
  const chapter = chapterAt(ms);
  tip.textContent = chapter ? `${clock(ms)} \u00b7 ${chapter.name}` : clock(ms);
  tip.style.left = `${Math.min(Math.max(x, 60), timeline.clientWidth - 60)}px`;
  tip.hidden = false;
}

function listenTimeline() {
  let lastSeek = 0;
  const seekUnder = (event) => {
    showTip(event);
    player.seekTo(momentAt(event).ms);
    lastSeek = performance.now();
  };
  timeline.addEventListener('pointerdown', (event) => {
    if (!laidOut()) return;
    event.preventDefault();
    timeline.setPointerCapture(event.pointerId);
    view.dragging = true;
    seekUnder(event);
  });
  // While dragging, the picture follows as often as the seeks allow.
  timeline.addEventListener('pointermove', (event) => {
    if (!view.dragging) {
      if (event.pointerType === 'mouse') showTip(event);
      return;
    }
    if (performance.now() - lastSeek > 100) seekUnder(event);
    else showTip(event);
  });
  const release = (event) => {
    if (!view.dragging) return;
    view.dragging = false;
    seekUnder(event);
    if (event.pointerType !== 'mouse') setTimeout(() => { tip.hidden = true; }, 1500);
  };
  timeline.addEventListener('pointerup', release);
  timeline.addEventListener('pointercancel', () => { view.dragging = false; });
  timeline.addEventListener('pointerleave', (event) => {
    if (!view.dragging && event.pointerType === 'mouse') tip.hidden = true;
  });
}

// A line under the controls for a while: the link copied, the frame saved.
let saidTimer = 0;
function say(text) {
  if (!text) return;
  said.textContent = text;
  clearTimeout(saidTimer);
  saidTimer = setTimeout(() => { said.textContent = ''; }, 4000);
  showControls();
}

function listenControls() {
  const click = (id, act) => get(id).addEventListener('click', (event) => {
    act();
    // A button pressed with the mouse gives the focus back, so that Space pauses again.
    if (event.detail > 0) get(id).blur();
  });
  click('c-play', player.togglePause);
  click('c-mute', player.toggleMute);
  click('c-full', player.toggleFullScreen);
  click('c-link', () => player.copyLink().then(say));
  click('c-save', () => say(player.saveFrame()));
  get('c-volume').addEventListener('input', (event) => player.setLevel(Number(event.target.value) / 100));
  get('c-gentle').addEventListener('change', (event) => {
    setGentle(event.target.checked);
    player.applyGentle(event.target.checked);
  });
  // A control reached by Tab shows the controls, so that what has the focus can be seen.
  bar.addEventListener('focusin', showControls);
  bar.addEventListener('pointerenter', () => { view.over = true; });
  bar.addEventListener('pointerleave', () => { view.over = false; });
  listenTimeline();
  // The mouse shows the controls, and a click on the picture pauses; a tap on the picture shows the controls, or
  // hides them when they show.
  document.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'mouse' && (event.movementX !== 0 || event.movementY !== 0)) showControls();
  });
  document.getElementById('screen').addEventListener('pointerdown', (event) => {
    if (currentRun() === null) return;
    if (event.pointerType === 'mouse') {
      player.togglePause();
      showControls();
    } else if (bar.classList.contains('away')) {
      showControls();
    } else {
      hideControls();
    }
  });
}

// A run starts: the controls ready (shown at once after a tap, which has no mouse to move), hidden otherwise.
export function controlsFor(byTouch) {
  if (currentRun() === null) return;
  view.length = null;
  view.chapters = [];
  timeline.hidden = true;
  get('c-gentle').checked = gentleBox.checked;
  const { level, muted } = player.volume();
  get('c-volume').value = String(Math.round(level * 100));
  bar.classList.toggle('muted', muted);
  // What this browser can't do is not offered.
  get('c-full').hidden = !player.fullScreenOffered();
  get('c-mute').hidden = !player.hasVolume();
  get('c-volume').hidden = !player.hasVolume();
  bar.hidden = false;
  if (byTouch) showControls();
  else hideControls();
  requestAnimationFrame(tick);
}

// A run ended.
export function controlsGone() {
  hideControls();
  bar.hidden = true;
  view.awake = false;
  player.keepAwake(false);
}

// The page hidden pauses the demo, and only the viewer plays it on; the controls wait for that when it is back.
function onVisibility() {
  player.pageHidden(document.hidden);
  if (currentRun() === null) return;
  if (document.hidden) {
    player.pause();
    hideControls();
  } else {
    showControls();
  }
}

// A button or box with the focus takes Space and Enter as a press whatever is held with them: Alt+Space, the
// desktop's window menu, or a browser's Control+Enter would start the demo. Only the key alone presses it.
const pressesWithAChord = (event) => (event.key === ' ' || event.key === 'Enter') &&
  (event.ctrlKey || event.metaKey || event.altKey);

// begin(byTouch) on the viewer's gesture, once the page is ready.
export function listen(begin) {
  window.addEventListener('keydown', (event) => {
    if (currentRun() === null && pressesWithAChord(event)) event.preventDefault();
    if (currentState() !== 'ready') {
      onKey(event);
    } else if (startsDemo(event)) {
      event.preventDefault();
      begin(false);
    }
  });
  document.addEventListener('fullscreenchange', player.onFullscreenChange);
  document.addEventListener('visibilitychange', onVisibility);
  // Leaving the page ends the demo as a window-manager close ends it on the desktop.
  window.addEventListener('pagehide', () => currentRun()?.stop());
  listenControls();
}
