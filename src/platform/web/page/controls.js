// The viewer's keys: before the start those that start the demo, then every key goes to the program of the run,
// and leaving full screen ends the run as Escape does.
import { gentleBox } from './start-screen.js';
import { currentRun } from './run.js';
import { currentState } from './status.js';

// Every key goes to the program; the browser keeps none of those that end the demo.
function onKey(event) {
  const run = currentRun();
  if (run === null) return;
  if (run.key(event.key, event.altKey)) event.preventDefault();
  run.turn();
}

// In full screen the browser keeps Escape to itself: it leaves full screen and the page sees no key. So leaving
// the full screen a run went into ends that run, as Escape does.
function onFullscreenChange() {
  const run = currentRun();
  if (run === null) return;
  if (document.fullscreenElement) run.fullscreen = true;
  else if (run.fullscreen) {
    run.key('Escape', false);
    run.turn();
  }
}

// The keys that start the demo: the ones that browsers count as a user's gesture (so that sound may start), and
// that mean nothing else to the browser or the page. Escape, modifiers, function keys and shortcuts do not.
// Space on the gentle choice turns it over instead.
const startsDemo = (event) => (event.key.length === 1 || event.key === 'Enter') &&
  !event.ctrlKey && !event.metaKey && !event.altKey && !event.target.closest?.('a') &&
  !(event.key === ' ' && event.target === gentleBox);

// A button or box with the focus takes Space and Enter as a press whatever is held with them: Alt+Space, the
// desktop's window menu, or a browser's Control+Enter would start the demo. Only the key alone presses it.
const pressesWithAChord = (event) => (event.key === ' ' || event.key === 'Enter') &&
  (event.ctrlKey || event.metaKey || event.altKey);

// begin() on the viewer's gesture, once the page is ready.
export function listen(begin) {
  window.addEventListener('keydown', (event) => {
    if (currentRun() === null && pressesWithAChord(event)) event.preventDefault();
    if (currentState() !== 'ready') {
      onKey(event);
    } else if (startsDemo(event)) {
      event.preventDefault();
      begin();
    }
  });
  document.addEventListener('fullscreenchange', onFullscreenChange);
  // Leaving the page ends the demo as a window-manager close ends it on the desktop.
  window.addEventListener('pagehide', () => currentRun()?.stop());
}
