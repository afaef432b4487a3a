// What the page's address asks for: ?module=fast, the fast test module; ?stall=SECONDS, the download watchdog;
// ?flashes=gentle or full; ?t=, the moment to start at.
const query = new URLSearchParams(location.search);

export const musicFile = query.get('module') === 'fast' ? 'fast/lv.xm' : 'lv.xm';

// How long a download may go without a byte before the page gives up on it: 30 s unless asked otherwise.
export const STALL_MS = 1000 * (Number(query.get('stall')) > 0 ? Number(query.get('stall')) : 30);

export const flashesAsked = query.get('flashes');

// A moment as a link gives it: seconds (80, 80.5) or minutes and seconds (1m20s, 1m, 20.5s), in milliseconds;
// null for anything else.
export function parseMoment(text) {
  const match = /^(?:(\d+)m)?(?:(\d+(?:\.\d+)?)s?)?$/.exec(text.trim());
  if (!match || (match[1] === undefined && match[2] === undefined)) return null;
  return Math.round(1000 * (60 * Number(match[1] ?? 0) + Number(match[2] ?? 0)));
}

// The moment as links write it: 1m20.25s, 45s.
export function formatMoment(ms) {
  const hundredths = Math.round(ms / 10);
  const minutes = Math.floor(hundredths / 6000);
  const seconds = (hundredths % 6000) / 100;
  return `${minutes > 0 ? `${minutes}m` : ''}${seconds}s`;
}

// ?t= as asked, in milliseconds; a value that is no moment is left out with a line in the console, and the demo
// starts at its beginning.
export const startAsked = (() => {
  const asked = query.get('t');
  if (asked === null) return null;
  const ms = parseMoment(asked);
  if (ms === null) console.warn(`?t=${asked} is no moment (seconds, or as 1m20s): starting at the beginning`);
  return ms;
})();

// The address of this page at a moment, with every other thing it asks for kept.
export function linkTo(ms) {
  const asked = new URLSearchParams(location.search);
  asked.set('t', formatMoment(ms));
  return `${location.origin}${location.pathname}?${asked}`;
}
