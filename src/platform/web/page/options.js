// What the page's address asks for: ?module=fast, the fast test module; ?stall=SECONDS, the download watchdog;
// ?flashes=gentle or full; ?t=, the moment to start at.
const query = new URLSearchParams(location.search);

export const musicFile = query.get('module') === 'fast' ? 'fast/lv.xm' : 'lv.xm';

// How long a download may go without a byte before the page gives up on it: 30 s unless asked otherwise, and at
// most what a browser's timer holds (2^31 - 1 ms, some 24.8 days): past that, Infinity included, the timer
// would fire at once.
const MAX_TIMER_MS = 2 ** 31 - 1;
const stallAsked = Number(query.get('stall'));
export const STALL_MS = Math.min(stallAsked > 0 ? 1000 * stallAsked : 30000, MAX_TIMER_MS);

// 'gentle', 'full', or null: a value the page does not know (empty, "Gentle", "1") asks nothing, and the kept
// choice holds.
const FLASH_CHOICES = ['gentle', 'full'];
export const flashesAsked = FLASH_CHOICES.includes(query.get('flashes')) ? query.get('flashes') : null;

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
