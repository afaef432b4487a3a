// The page as a player in headless Chromium: seeking frame-exact, its keys and the controls over the picture at
// 1280 x 800 and on a phone's 390 x 844 with touch, the start screen on a phone held either way, ?t= links, a link
// to the moment and the frame saved, the pause when the page is hidden, the screen kept awake, and the system's
// wish for less motion.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import zlib from 'node:zlib';
import { hook, openPage, pageSuite, serve, waitForState } from './page_harness.mjs';

const suite = pageSuite();

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const DESK = { width: 1280, height: 800 };
const PHONE = { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
const PHONE_ON_ITS_SIDE = { width: 844, height: 390, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

// The page at a viewport, up to its start screen; warnings are kept beside the errors.
async function ready(viewport, query = '', setup = null, site = suite.server) {
  const warnings = [];
  const { page, errors } = await openPage(suite.browser, 'about:blank');
  await page.setViewport(viewport);
  if (setup) await setup(page);
  page.on('console', (message) => {
    if (message.type() === 'warn') warnings.push(message.text());
  });
  await page.goto(site.url + query);
  await waitForState(page, 'ready');
  return { page, errors, warnings };
}

async function started(viewport, query = '', setup = null) {
  const opened = await ready(viewport, query, setup);
  if (viewport.hasTouch) await opened.page.tap('#play');
  else await opened.page.click('#play');
  await waitForState(opened.page, 'playing', 5000);
  await opened.page.waitForFunction(() => window.lumenVessel.frames >= 10, { timeout: 5000, polling: 20 });
  return opened;
}

const controlsShown = (page) => page.$eval('#controls', (bar) => !bar.hidden && !bar.classList.contains('away'));

test('the mouse shows the controls and two still seconds hide them; their buttons pause, mute and turn the volume', async () => {
  const { page, errors } = await started(DESK);
  assert.equal(await controlsShown(page), false, 'no controls before the mouse moves');
  await page.mouse.move(600, 400);
  await page.mouse.move(640, 420);
  assert.equal(await controlsShown(page), true);
  await sleep(2400);
  assert.equal(await controlsShown(page), false, 'gone after two still seconds');
  await page.mouse.move(600, 400);
  await page.click('#c-play');
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 5000, polling: 20 });
  // The button gave the focus back: Space goes to the demo again.
  await page.keyboard.press('Space');
  await page.waitForFunction(() => !window.lumenVessel.paused, { timeout: 5000, polling: 20 });
  await page.click('#c-mute');
  assert.equal((await hook(page)).muted, true);
  await page.click('#c-mute');
  assert.equal((await hook(page)).muted, false);
  await page.$eval('#c-volume', (slider) => {
    slider.value = '40';
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  });
  assert.equal((await hook(page)).volume, 0.4);
  assert.deepEqual(errors, []);
  await page.close();
});

test('M mutes and unmutes, F leaves full screen and enters it again without ending the demo, Escape still ends it', async () => {
  const { page, errors } = await started(DESK);
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000, polling: 50 });
  await page.keyboard.press('m');
  assert.equal((await hook(page)).muted, true);
  await page.keyboard.press('M');
  assert.equal((await hook(page)).muted, false);
  await page.keyboard.press('f');
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000, polling: 20 });
  await sleep(200);
  assert.equal((await hook(page)).state, 'playing', 'leaving full screen by F ends nothing');
  await page.keyboard.press('f');
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000, polling: 20 });
  await page.evaluate(() => document.exitFullscreen()); // as the browser's Escape does
  await waitForState(page, 'ended', 2000);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the volume and mute are kept for the next visit', async () => {
  const site = await serve();
  try {
    const first = await ready(DESK, '', null, site);
    await first.page.click('#play');
    await waitForState(first.page, 'playing', 5000);
    await first.page.keyboard.press('m');
    await first.page.close();
    const second = await ready(DESK, '', null, site);
    await second.page.click('#play');
    await waitForState(second.page, 'playing', 5000);
    await second.page.mouse.move(600, 400);
    await second.page.mouse.move(610, 400);
    assert.equal(await second.page.$eval('#controls', (bar) => bar.classList.contains('muted')), true);
    await second.page.close();
  } finally {
    site.close();
  }
});

test('a hidden page pauses the demo, and only the viewer plays it on; the screen is kept awake only while it plays', async () => {
  const wakeLog = (page) => page.evaluateOnNewDocument(() => {
    window.wakeLog = [];
    Object.defineProperty(navigator, 'wakeLock', {
      value: {
        request: async (type) => {
          window.wakeLog.push(`request ${type}`);
          const lock = new EventTarget();
          lock.release = async () => window.wakeLog.push('release');
          return lock;
        },
      },
    });
  });
  const { page, errors } = await started(DESK, '', wakeLog);
  await page.waitForFunction(() => window.wakeLog.length === 1, { timeout: 5000, polling: 20 });
  const other = await suite.browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 5000, polling: 20 });
  const hidden = await hook(page);
  await page.bringToFront();
  await other.close();
  await sleep(1000);
  const back = await hook(page);
  assert.equal(back.paused, true, 'still paused when the page is back');
  assert.deepEqual([back.order, back.row], [hidden.order, hidden.row], 'the music stood still');
  assert.equal(await controlsShown(page), true, 'the controls wait for the viewer');
  await page.keyboard.press('Space');
  await page.waitForFunction(() => !window.lumenVessel.paused, { timeout: 5000, polling: 20 });
  await page.waitForFunction(() => window.wakeLog.length === 3, { timeout: 5000, polling: 20 });
  assert.deepEqual(await page.evaluate(() => window.wakeLog), ['request screen', 'release', 'request screen']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a wish for less motion chooses the gentle flashes, unless the viewer chose before', async () => {
  const lessMotion = (page) => page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  const site = await serve();
  try {
    const visits = [
      { setup: null, gentle: false },
      { setup: lessMotion, gentle: true },
      { setup: lessMotion, query: '?flashes=full', gentle: false },
      { setup: lessMotion, gentle: false }, // the choice of the visit before is kept
    ];
    for (const { setup, query = '', gentle } of visits) {
      const { page, errors } = await ready(DESK, query, setup, site);
      assert.equal(await page.$eval('#gentle', (box) => box.checked), gentle, `${setup ? 'less motion' : ''} ${query}`);
      assert.deepEqual(errors, []);
      await page.close();
    }
  } finally {
    site.close();
  }
});

test('?t= that is no moment is said in the console and the demo starts at its beginning', async () => {
  for (const value of ['abc', '-5', '1h', '1m 20s', '']) {
    const { page, errors, warnings } = await started(DESK, `?module=fast&t=${encodeURIComponent(value)}`);
    assert.equal((await hook(page)).order, 0, value);
    assert.equal(warnings.length, 1, `${value}: ${warnings}`);
    assert.match(warnings[0], /is no moment/);
    assert.deepEqual(errors, []);
    await page.close();
  }
});

// Every element of the start screen that shows lies inside the viewport across; the play button in view without
// scrolling, on top where it is; the links beside the panel, not over it.
async function checkStartScreenFits(page, viewport) {
  const layout = await page.evaluate(() => {
    const outside = [];
    for (const element of document.querySelectorAll('#start *, #links')) {
      const box = element.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) continue;
      if (box.left < -0.5 || box.right > innerWidth + 0.5) outside.push(`${element.tagName}#${element.id}`);
    }
    const play = document.getElementById('play').getBoundingClientRect();
    const panel = document.getElementById('start').getBoundingClientRect();
    const links = document.getElementById('links').getBoundingClientRect();
    const onTop = document.elementFromPoint(play.left + play.width / 2, play.top + play.height / 2)?.id;
    return {
      outside, play: [play.top, play.bottom], onTop, scrollWidth: document.documentElement.scrollWidth,
      overlap: links.top < panel.bottom && links.bottom > panel.top && links.left < panel.right,
    };
  });
  const size = `${viewport.width} x ${viewport.height}`;
  assert.deepEqual(layout.outside, [], `${size}: outside the viewport`);
  assert.ok(layout.scrollWidth <= viewport.width, `${size}: the page is ${layout.scrollWidth} wide`);
  assert.ok(layout.play[0] >= 0 && layout.play[1] <= viewport.height, `${size}: the button at ${layout.play}`);
  assert.equal(layout.onTop, 'play', `${size}: ${layout.onTop} covers the button`);
  assert.equal(layout.overlap, false, `${size}: the links overlap the panel`);
}

test('on a phone held either way the start screen fits, speaks of taps, and a tap starts the demo and shows the controls', async () => {
  for (const viewport of [PHONE, PHONE_ON_ITS_SIDE]) {
    const { page, errors } = await ready(viewport);
    await checkStartScreenFits(page, viewport);
    assert.equal(await page.$eval('#play', (button) => button.textContent), 'Tap to start');
    assert.doesNotMatch(await page.$eval('#start', (panel) => panel.innerText), /Escape|press a key/);
    await page.tap('#play');
    await waitForState(page, 'playing', 5000);
    await page.waitForFunction(() => window.lumenVessel.frames >= 10, { timeout: 5000, polling: 20 });
    assert.equal(await controlsShown(page), true, 'a tap shows the controls');
    const bar = await page.$eval('#controls', (element) => {
      const box = element.getBoundingClientRect();
      return [box.left, box.right, box.bottom];
    });
    assert.ok(bar[0] >= 0 && bar[1] <= viewport.width && bar[2] <= viewport.height, `the controls at ${bar}`);
    // A tap on the picture hides the controls that show, and the next shows them again.
    await page.touchscreen.tap(viewport.width / 2, viewport.height / 3);
    assert.equal(await controlsShown(page), false);
    await page.touchscreen.tap(viewport.width / 2, viewport.height / 3);
    assert.equal(await controlsShown(page), true);
    await page.tap('#c-play');
    await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 5000, polling: 20 });
    assert.deepEqual(errors, []);
    await page.close();
  }
});

test('a key on a touch screen brings back the words for keys', async () => {
  const { page } = await ready(PHONE);
  await page.keyboard.press('Shift');
  assert.equal(await page.$eval('#play', (button) => button.textContent), 'Click or press a key to start');
  assert.match(await page.$eval('#start-note', (note) => note.textContent), /Escape ends it/);
  await page.close();
});

test('where the browser has no full screen the picture takes the whole visual viewport, and no button offers it', async () => {
  const noFullScreen = (page) => page.evaluateOnNewDocument(() => {
    delete Element.prototype.requestFullscreen;
    Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
  });
  const { page, errors } = await started(PHONE, '', noFullScreen);
  const fit = await page.$eval('#screen', (canvas) => {
    const box = canvas.getBoundingClientRect();
    return [box.width, box.height, visualViewport.width, visualViewport.height];
  });
  assert.deepEqual(fit.slice(0, 2), fit.slice(2));
  assert.equal(await page.$eval('#c-full', (button) => button.hidden), true);
  assert.deepEqual(errors, []);
  await page.close();
});

// ---- Seeking ----

// Every picture handed to the screen worker: the last one kept, how many came, and the first after a seek.
const keepFrames = (page) => page.evaluateOnNewDocument(() => {
  window.framesHanded = 0;
  window.firstAfter = null;
  const post = Worker.prototype.postMessage;
  Worker.prototype.postMessage = function postAndKeep(message, ...rest) {
    if (message?.cmd === 'frame') {
      window.lastFrame = new Uint8Array(message.buffer).slice();
      window.framesHanded += 1;
      window.firstAfter ??= window.lastFrame;
    }
    return post.call(this, message, ...rest);
  };
});

// A call of the page's own player module (the one the page runs: a module is loaded once per page).
const play = (page, name, ...args) => page.evaluate(
  async (fn, given) => (await import('./player.js'))[fn](...given), name, args);

// A seek, and the first picture handed over after it, in hex: the sought moment's frame, presented on the next
// turn. (A dissolve held by a pause steps on once more on the next frame, seek or none.)
async function seekAndShow(page, ms) {
  await page.evaluate(async (at) => {
    const player = await import('./player.js');
    window.firstAfter = null; // at once before the seek: no turn comes between
    player.seekTo(at);
  }, ms);
  await page.waitForFunction(() => window.firstAfter !== null, { timeout: 5000, polling: 10 });
  return page.evaluate(() => Array.from(window.firstAfter, (v) => v.toString(16).padStart(2, '0')).join(''));
}

// The frame a run that played to `ms` without a seek shows, drawn by a fresh instance of the program.
const unseekedFrame = (page, ms, gentle = false) => page.evaluate(async (at, gently) => {
  const { default: createLumenVessel } = await import('./lumen_vessel.js');
  const { default: createLibopenmpt } = await import('./libopenmpt.worklet.js');
  const program = await createLumenVessel({
    noInitialRun: true, print: () => {}, printErr: () => {},
    openmpt: await createLibopenmpt({ wasmBinary: await (await fetch('libopenmpt.wasm')).arrayBuffer() }),
  });
  for (const name of ['lv.dat', 'lv.xm']) {
    program.FS.writeFile(name, new Uint8Array(await (await fetch(name)).arrayBuffer()));
  }
  const pixels = program._web_poster(at, gently ? 1 : 0);
  return Array.from(program.HEAPU8.subarray(pixels, pixels + 640 * 480 * 4),
    (v) => v.toString(16).padStart(2, '0')).join('');
}, ms, gentle);

// The module's rows last 120 ms (order 1 starts at 7681 ms): the row a moment falls in, counted from the start.
const rowAt = (ms) => Math.floor((ms - 1) / 120);

test('a seek forward or back, paused or playing, shows exactly the frames of a run that got there without one', async () => {
  const { page, errors } = await started(DESK, '', keepFrames);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 5000, polling: 20 });
  const cases = [
    { from: 40000, to: 10000, what: 'back' },
    { from: 5000, to: 28580, what: 'into a flash' },
    { from: 70000, to: 33140, what: 'back into a dissolve' },
    { from: 20000, to: 80000, what: 'into the finale' },
  ];
  for (const { from, to, what } of cases) {
    await seekAndShow(page, from);
    const shown = await seekAndShow(page, to);
    assert.equal(await play(page, 'now'), to, what);
    assert.ok(shown === await unseekedFrame(page, to), `${what}: the frame at ${to} differs from a run's without a seek`);
    const { order, row } = await hook(page);
    assert.equal(order * 64 + row, rowAt(to), `${what}: the music at ${order}:${row}`);
  }
  // Played on, the music follows the picture's clock within a row.
  await play(page, 'seekTo', 50000);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => !window.lumenVessel.paused, { timeout: 5000, polling: 20 });
  await sleep(1500);
  const at = await play(page, 'now');
  const { order, row } = await hook(page);
  assert.ok(at > 50500 && at < 53000, `${at} ms shown`);
  assert.ok(Math.abs(order * 64 + row - rowAt(at)) <= 1, `the music at ${order}:${row}, the picture at ${at} ms`);
  // To the very end: the demo ends there as it does when it gets there.
  await play(page, 'seekTo', await play(page, 'length'));
  await waitForState(page, 'ended', 2000);
  assert.equal((await hook(page)).order, 11);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the arrows seek five seconds, Home goes to the start, and the timeline shows the scenes as chapters', async () => {
  const { page, errors } = await started(DESK, '?t=30', keepFrames);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 5000, polling: 20 });
  const paused = await play(page, 'now');
  await page.keyboard.press('ArrowRight');
  assert.equal(await play(page, 'now'), paused + 5000);
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await play(page, 'now'), paused - 5000);
  await page.keyboard.press('Home');
  assert.equal(await play(page, 'now'), 0);
  // 24 scene changes: a mark for each after the first; the tip names the scene under the pointer.
  await page.mouse.move(600, 400);
  await page.mouse.move(610, 400);
  assert.equal(await page.$$eval('#chapters i', (marks) => marks.length), 23);
  const box = await page.$eval('#timeline', (line) => {
    const { left, width, top, height } = line.getBoundingClientRect();
    return { left, width, y: top + height / 2 };
  });
  const length = await play(page, 'length');
  await page.mouse.move(box.left + box.width * (78000 / length), box.y);
  assert.match(await page.$eval('#tip', (tip) => tip.textContent), /^1:1[78] · finale$/);
  await page.mouse.click(box.left + box.width * (31000 / length), box.y);
  const now = await play(page, 'now');
  assert.ok(Math.abs(now - 31000) < length / box.width + 1, `a click on the timeline went to ${now} ms`);
  assert.match(await page.$eval('#tip', (tip) => tip.textContent), /^0:3[01] · dissolve 3 and 4$/);
  assert.match(await page.$eval('#c-time', (time) => time.textContent), /^0:3[01] \/ 1:24$/);
  assert.deepEqual(errors, []);
  await page.close();
});

test('?t= starts there and its poster is that moment; past the end it is said in the console and the demo starts at its beginning', async () => {
  for (const [value, at] of [['80', 80000], ['1m20s', 80000], ['12.5', 12500], ['99m', null]]) {
    const { page, errors, warnings } = await ready(DESK, `?t=${value}`);
    await page.click('#play');
    await waitForState(page, 'playing', 5000);
    const now = await play(page, 'now');
    if (at === null) {
      assert.ok(now < 1000, `${value}: ${now} ms`);
      assert.match(warnings.join('\n'), /past the demo's end/);
    } else {
      assert.ok(now >= at && now < at + 1000, `${value}: ${now} ms`);
      assert.deepEqual(warnings, []);
    }
    assert.deepEqual(errors, []);
    await page.close();
  }
});

// A PNG of 8-bit palette colours (as the program writes the frame), each pixel as its RGB in hex.
function pngPixels(png) {
  let at = 8;
  let width = 0;
  let height = 0;
  let palette = null;
  const data = [];
  while (at < png.length) {
    const size = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + size);
    if (type === 'IHDR') [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
    else if (type === 'PLTE') palette = body;
    else if (type === 'IDAT') data.push(body);
    at += 12 + size;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const rows = [];
  let previous = Buffer.alloc(width);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (width + 1)];
    const row = Buffer.from(raw.subarray(y * (width + 1) + 1, (y + 1) * (width + 1)));
    for (let x = 0; x < width; x++) {
      const a = x > 0 ? row[x - 1] : 0;
      const b = previous[x];
      const c = x > 0 ? previous[x - 1] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
        : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      row[x] = (row[x] + [0, a, b, (a + b) >> 1, paeth][filter]) & 0xff;
    }
    rows.push(row);
    previous = row;
  }
  return { width, height, rgb: (x, y) => palette.subarray(3 * rows[y][x], 3 * rows[y][x] + 3).toString('hex') };
}

test('"save this frame" downloads the picture on screen, named by its moment, and the link copied starts there', async () => {
  const keepDownloads = (page) => page.evaluateOnNewDocument(() => {
    window.downloads = [];
    HTMLAnchorElement.prototype.click = function keep() {
      if (this.download) {
        fetch(this.href).then((response) => response.arrayBuffer()).then((bytes) => window.downloads.push({
          name: this.download, hex: Array.from(new Uint8Array(bytes), (v) => v.toString(16).padStart(2, '0')).join(''),
        }));
      }
    };
  });
  const setup = async (page) => {
    await keepFrames(page);
    await keepDownloads(page);
    await page.browserContext().overridePermissions(new URL(suite.server.url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  };
  const { page, errors } = await started(DESK, '?t=1m3.5s', setup);
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 5000, polling: 20 });
  await seekAndShow(page, 63500);
  await page.mouse.move(600, 400);
  await page.mouse.move(610, 400);
  await sleep(100);
  // The picture on screen: the last handed over, while the pause holds it.
  const shown = Buffer.from(await page.evaluate(() => Array.from(window.lastFrame,
    (v) => v.toString(16).padStart(2, '0')).join('')), 'hex');
  await page.click('#c-save');
  await page.waitForFunction(() => window.downloads.length === 1, { timeout: 5000, polling: 20 });
  const [{ name, hex }] = await page.evaluate(() => window.downloads);
  assert.equal(name, 'lumen_vessel-01m03.500s.png');
  const saved = pngPixels(Buffer.from(hex, 'hex'));
  assert.deepEqual([saved.width, saved.height], [640, 480]);
  let differ = 0;
  for (let y = 0; y < 480; y += 3) {
    for (let x = 0; x < 640; x += 3) {
      if (saved.rgb(x, y) !== shown.subarray((y * 640 + x) * 4, (y * 640 + x) * 4 + 3).toString('hex')) differ += 1;
    }
  }
  assert.equal(differ, 0, `${differ} sampled pixels of the saved frame differ from the screen's`);
  await page.click('#c-link');
  await page.waitForFunction(() => document.getElementById('c-said').textContent.includes('?t='),
    { timeout: 5000, polling: 20 });
  const said = await page.$eval('#c-said', (line) => line.textContent);
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(said, `link copied: ${suite.server.url}?t=1m3.5s`);
  assert.equal(link, `${suite.server.url}?t=1m3.5s`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('on a phone a tap on the timeline seeks there and names the scene', async () => {
  const { page, errors } = await started(PHONE, '', keepFrames);
  await page.tap('#c-play');
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 5000, polling: 20 });
  const box = await page.$eval('#timeline', (line) => {
    const { left, width, top, height } = line.getBoundingClientRect();
    return { left, width, y: top + height / 2 };
  });
  assert.ok(box.left >= 0 && box.left + box.width <= PHONE.width, 'the timeline fits across');
  const length = await play(page, 'length');
  await page.touchscreen.tap(box.left + box.width * (60000 / length), box.y);
  const now = await play(page, 'now');
  assert.ok(Math.abs(now - 60000) < length / box.width + 1, `a tap went to ${now} ms`);
  assert.match(await page.$eval('#tip', (tip) => tip.textContent), /^[01]:[05]\d · sweep 7 and 1$/);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the gentle choice among the controls dims a flash from the next frame on, and is kept', async () => {
  const site = await serve();
  const { page, errors } = await ready(DESK, '', keepFrames, site);
  try {
    await page.click('#play');
    await waitForState(page, 'playing', 5000);
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 5000, polling: 20 });
    // The first byte is the margin's red above the scenes, which only a flash lights.
    const full = await seekAndShow(page, 28580);
    assert.equal(full.slice(0, 2), (await unseekedFrame(page, 28580)).slice(0, 2));
    await page.mouse.move(600, 400);
    await page.mouse.move(610, 400);
    await page.click('#c-gentle');
    const handed = await page.evaluate(() => window.framesHanded);
    await page.waitForFunction((n) => window.framesHanded > n + 2, { timeout: 5000, polling: 10 }, handed);
    const gentle = await page.evaluate(() => window.lastFrame[0]);
    const expected = parseInt((await unseekedFrame(page, 28580, true)).slice(0, 2), 16);
    assert.ok(gentle === expected && gentle < parseInt(full.slice(0, 2), 16), `the flash at ${gentle}, gently ${expected}`);
    assert.equal((await hook(page)).gentle, true);
    assert.equal(await page.$eval('#gentle', (box) => box.checked), true, 'the start screen\'s choice follows');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
    site.close();
  }
});

test('without sound a seek moves the silent music with the picture', async () => {
  const noWorklets = (page) => page.evaluateOnNewDocument(() => delete window.AudioWorkletNode);
  const { page, errors } = await started(DESK, '', noWorklets);
  await play(page, 'seekTo', 50000);
  await sleep(1000);
  const at = await play(page, 'now');
  const { order, row, silent } = await hook(page);
  assert.equal(silent, true);
  assert.ok(at > 50500 && at < 52500, `${at} ms shown`);
  assert.ok(Math.abs(order * 64 + row - rowAt(at)) <= 1, `the music at ${order}:${row}, the picture at ${at} ms`);
  assert.deepEqual(errors, []);
  await page.close();
});
