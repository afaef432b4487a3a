// What the page's address asks for: ?module=fast, the fast test module; ?stall=SECONDS, the download watchdog;
// ?flashes=gentle or full.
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
