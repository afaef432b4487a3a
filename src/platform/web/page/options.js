// What the page's address asks for: ?module=fast, the fast test module; ?stall=SECONDS, the download watchdog;
// ?flashes=gentle or full.
const query = new URLSearchParams(location.search);

export const musicFile = query.get('module') === 'fast' ? 'fast/lv.xm' : 'lv.xm';

// How long a download may go without a byte before the page gives up on it: 30 s unless asked otherwise.
export const STALL_MS = 1000 * (Number(query.get('stall')) > 0 ? Number(query.get('stall')) : 30);

export const flashesAsked = query.get('flashes');
