// What the viewer can do to the run that plays, from the keys and from the controls: pause, seek, the volume,
// full screen, a link to the moment, the frame saved. The keys the demo itself knows (Space, Escape) go to its
// program; the rest are the page's.
import { currentRun } from './run.js';
import { currentVolume, hasSound, setVolume } from './sound.js';
import { linkTo } from './options.js';
import { isPaused, reportVolume } from './status.js';

export function togglePause() {
  const run = currentRun();
  if (run === null) return;
  run.key(' ', false);
  run.turn();
}

export function pause() {
  if (!isPaused()) togglePause();
}

// The demo's time in milliseconds and its length, where the program can tell; null where it can't.
export const now = () => currentRun()?.now() ?? null;
export const length = () => currentRun()?.length() ?? null;

export function seekTo(ms) {
  const run = currentRun();
  if (run === null || !run.length()) return;
  run.seekTo(Math.max(0, Math.min(ms, run.length() - 1)));
}

export function seekBy(ms) {
  const at = now();
  if (at !== null) seekTo(at + ms);
}

export const volume = currentVolume;
export const muted = () => currentVolume().muted || currentVolume().level === 0;
export const hasVolume = hasSound;

// The gentle flashes turned on or off while the demo plays, from its next frame (a paused one too).
export function applyGentle(gentle) {
  currentRun()?.setGentle(gentle);
}

export function setLevel(level) {
  setVolume(level, level === 0);
  reportVolume(currentVolume());
}

export function toggleMute() {
  const { level, muted } = currentVolume();
  const silent = muted || level === 0;
  setVolume(silent && level === 0 ? 1 : level, !silent);
  reportVolume(currentVolume());
}

// Full screen left by the viewer from the controls, or by the browser for a hidden page (which it may do only
// once the page shows again): leaving it so must not end the demo as Escape does.
let leaving = false;
const hiding = { now: false, timer: 0 };

export function pageHidden(hidden) {
  clearTimeout(hiding.timer);
  if (hidden) hiding.now = true;
  else hiding.timer = setTimeout(() => { hiding.now = false; }, 1000);
}

export const fullScreenOffered = () => document.fullscreenEnabled === true;

export function toggleFullScreen() {
  if (document.fullscreenElement) {
    leaving = true;
    document.exitFullscreen().catch(() => {
      leaving = false;
    });
  } else {
    requestFullScreen();
  }
}

// A phone shows the picture larger on its side: where the browser lets the page turn it, full screen turns it.
export function requestFullScreen() {
  document.documentElement.requestFullscreen?.().then(() => {
    if (matchMedia('(pointer: coarse)').matches) screen.orientation?.lock?.('landscape').catch(() => {});
  }).catch(() => {});
}

// In full screen the browser keeps Escape to itself: it leaves full screen and the page sees no key. So leaving
// the full screen a run went into ends that run, as Escape does, unless it was left as above.
export function onFullscreenChange() {
  const run = currentRun();
  const left = leaving || hiding.now;
  leaving = false;
  if (run === null) return;
  if (document.fullscreenElement) run.fullscreen = true;
  else if (run.fullscreen && !left) {
    run.key('Escape', false);
    run.turn();
  }
}

// The link, on the clipboard where the browser allows; said either way, so that it can be copied by hand.
export async function copyLink() {
  const at = now();
  if (at === null) return '';
  const link = linkTo(at);
  try {
    await navigator.clipboard.writeText(link);
    return `link copied: ${link}`;
  } catch {
    return link;
  }
}

// The frame on screen as the program writes it, a download named by its moment.
export function saveFrame() {
  const run = currentRun();
  const png = run?.framePng();
  if (!png) return '';
  const ms = now();
  const minutes = String(Math.floor(ms / 60000)).padStart(2, '0');
  const seconds = ((ms % 60000) / 1000).toFixed(3).padStart(6, '0');
  const name = `lumen_vessel-${minutes}m${seconds}s.png`;
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([png], { type: 'image/png' }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  return `saved ${name}`;
}

// Screen Wake Lock while the demo plays, where the browser offers it: a phone's screen stays on. The browser
// drops it when the page is hidden; it is asked for again when the demo plays on.
const wake = { wanted: false, lock: null, asking: false };

export async function keepAwake(awake) {
  wake.wanted = awake;
  if (!awake) {
    const held = wake.lock;
    wake.lock = null;
    held?.release().catch(() => {});
    return;
  }
  if (wake.lock !== null || wake.asking || !navigator.wakeLock) return;
  wake.asking = true;
  try {
    const lock = await navigator.wakeLock.request('screen');
    if (wake.wanted) {
      wake.lock = lock;
      lock.addEventListener('release', () => {
        if (wake.lock === lock) wake.lock = null;
      });
    } else {
      lock.release().catch(() => {});
    }
  } catch {
    // refused (a hidden page, a setting): the screen follows its own timeout
  } finally {
    wake.asking = false;
  }
}
