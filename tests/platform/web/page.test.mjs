// The page in headless Chromium: loading to the start screen, its warning and gentle choice, a real click or key,
// frames on the canvas with the music moving, the natural end with the fast module and its end screen, Escape,
// leaving full screen, watching again, and what the page says when it cannot start.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { decodePng, hook, launch, openPage, serve, waitForState, www } from './page_harness.mjs';

let server;
let chromium;

before(async () => {
  server = await serve();
  chromium = await launch();
});

after(async () => {
  await chromium?.close();
  server?.close();
});

// Of 4,800 points sampled over the picture of a 1000 x 600 screenshot, those not black.
function litPoints(shot) {
  let lit = 0;
  for (let y = 5; y < 600; y += 10) {
    for (let x = 105; x < 900; x += 10) {
      if (shot.at(x, y).some((v) => v > 24)) lit += 1;
    }
  }
  return lit;
}

const visible = (page, id) => page.$eval(`#${id}`, (element) => !element.hidden);

// With a key instead of the click when one is named.
async function startPlaying(query = '', key = null) {
  const { page, errors } = await openPage(chromium.browser, server.url + query);
  await waitForState(page, 'ready');
  assert.equal(await visible(page, 'start'), true);
  assert.equal(await visible(page, 'loading'), false);
  if (key) await page.keyboard.press(key);
  else await page.click('#play');
  await waitForState(page, 'playing', 5000);
  return { page, errors };
}

test('a click starts the demo: frames on the canvas, black bars beside it, the music moving', async () => {
  const { page, errors } = await startPlaying();
  await page.waitForFunction(() => window.lumenVessel.frames >= 100, { timeout: 10000, polling: 50 });
  await page.waitForFunction(() => window.lumenVessel.order >= 1, { timeout: 20000, polling: 100 });
  const first = await hook(page);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const later = await hook(page);
  assert.ok(later.frames > first.frames + 30, `${first.frames} then ${later.frames} frames`);
  // Presented on the demo's 10 ms clock, drawn at most once a frame of the display's 60.
  const drawn = later.drawn - first.drawn;
  assert.ok(drawn > 20 && drawn <= 66 && drawn < later.frames - first.frames,
    `${drawn} of ${later.frames - first.frames} frames drawn in a second`);
  // A canvas handed to a worker gives the page no context of its own.
  const handedOver = await page.$eval('#screen', (c) => {
    try {
      c.getContext('2d');
      return false;
    } catch {
      return true;
    }
  });
  assert.ok(handedOver, 'the canvas is drawn in the screen worker');
  assert.ok(later.order * 64 + later.row > first.order * 64 + first.row, 'the position moves on');
  // The 1000 x 600 page shows the picture 800 x 600 between two bars of 100.
  const shot = decodePng(await page.screenshot());
  for (const [x, y] of [[5, 300], [95, 10], [905, 590], [995, 300]]) {
    assert.deepEqual(shot.at(x, y), [0, 0, 0], `bar at ${x},${y}`);
  }
  const lit = litPoints(shot);
  assert.ok(lit > 400, `${lit} of 4,800 sampled points of the picture are lit`);
  // Shown at 1.25 times: the canvas holds the picture twice its size, pixels copied, and the browser smooths the
  // last step, so that no picture pixel is a screen pixel wider than its neighbour.
  const canvas = await page.$eval('#screen', (c) => [c.width, c.height, getComputedStyle(c).imageRendering]);
  assert.deepEqual(canvas, [1280, 960, 'auto']);
  assert.equal(await visible(page, 'end'), false);
  assert.deepEqual(errors, []);
  await page.close();
});

test('where the canvas can\'t go to a worker the page draws every picture itself', async () => {
  const noOffscreen = (page) => page.evaluateOnNewDocument(() => {
    delete HTMLCanvasElement.prototype.transferControlToOffscreen;
  });
  const { page, errors } = await openPage(chromium.browser, server.url, noOffscreen);
  await waitForState(page, 'ready');
  await page.click('#play');
  await page.waitForFunction(() => window.lumenVessel.frames >= 100, { timeout: 10000, polling: 50 });
  const { frames, drawn } = await hook(page);
  assert.equal(drawn, frames);
  const shot = decodePng(await page.screenshot());
  const lit = litPoints(shot);
  assert.ok(lit > 400, `${lit} of 4,800 sampled points of the picture are lit`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the screen shows exactly the picture last presented, each pixel a 2 x 2 block at twice the size', async () => {
  const keepLast = (page) => page.evaluateOnNewDocument(() => {
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function postAndKeep(message, ...rest) {
      if (message?.cmd === 'frame') window.lastFrame = new Uint8Array(message.buffer).slice();
      return post.call(this, message, ...rest);
    };
  });
  const { page, errors } = await openPage(chromium.browser, server.url, keepLast);
  await page.setViewport({ width: 1280, height: 960 });
  await waitForState(page, 'ready');
  await page.click('#play');
  // Order 0 row 24: the landscape and the first logo over it.
  await page.waitForFunction(() => window.lumenVessel.row >= 24, { timeout: 20000, polling: 20 });
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 2000, polling: 20 });
  await new Promise((resolve) => setTimeout(resolve, 300));
  const shot = decodePng(await page.screenshot());
  const frame = Buffer.from(await page.evaluate(() => {
    let text = '';
    for (let at = 0; at < window.lastFrame.length; at += 0x8000) {
      text += String.fromCharCode(...window.lastFrame.subarray(at, at + 0x8000));
    }
    return btoa(text);
  }), 'base64');
  let differ = 0;
  let lit = 0;
  for (let y = 0; y < 480; y++) {
    for (let x = 0; x < 640; x++) {
      const at = (y * 640 + x) * 4;
      const want = [frame[at], frame[at + 1], frame[at + 2]];
      if (want.some((v) => v > 0)) lit += 1;
      for (const [dx, dy] of [[0, 0], [1, 1]]) {
        if (shot.at(2 * x + dx, 2 * y + dy).some((v, i) => v !== want[i])) differ += 1;
      }
    }
  }
  assert.ok(lit > 100000, `only ${lit} pixels of the paused picture are lit`);
  assert.equal(differ, 0, `${differ} screen pixels differ from the picture`);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the page links its info file, its own MIT licence and those of the software it carries', async () => {
  const { page } = await openPage(chromium.browser, server.url);
  await waitForState(page, 'ready');
  const href = await page.$eval('#notices', (link) => link.href);
  const notices = await page.evaluate(async (url) => (await fetch(url)).text(), href);
  const owners = ['OpenMPT project', 'chiptune3 contributers', 'Emscripten Authors', 'Jean-loup Gailly'];
  for (const text of ['MIT License', 'the lumen_vessel authors', ...owners]) {
    assert.ok(notices.includes(text), text);
  }
  const nfoHref = await page.$eval('#nfo', (link) => link.href);
  const nfo = await page.evaluate(async (url) => (await fetch(url)).text(), nfoHref);
  assert.match(nfo, /l u m e n _ v e s s e l/);
  assert.match(nfo, /MIT/);
  await page.close();
});

test('with the fast module the demo ends by itself and offers to play again', async () => {
  const { page, errors } = await startPlaying('?module=fast', 'Space');
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000, polling: 50 });
  await waitForState(page, 'ended', 30000);
  const ended = await hook(page);
  assert.equal(ended.order, 11);
  assert.equal(await visible(page, 'end'), true);
  assert.equal(await page.evaluate(() => document.fullscreenElement), null, 'the end leaves full screen');
  assert.equal(await visible(page, 'again'), true);
  await page.click('#again');
  await waitForState(page, 'playing', 5000);
  await page.waitForFunction(() => window.lumenVessel.frames >= 20, { timeout: 5000, polling: 50 });
  assert.ok((await hook(page)).order < 11);
  assert.deepEqual(errors, []);
  await page.close();
});

// The brightest the picture's top left pixel, in the black margin above the scenes, was in any frame handed to
// the screen worker: only a flash lights it.
const watchCorner = (page) => page.evaluateOnNewDocument(() => {
  window.brightestCorner = 0;
  const post = Worker.prototype.postMessage;
  Worker.prototype.postMessage = function postAndWatch(message, ...rest) {
    if (message?.cmd === 'frame') {
      window.brightestCorner = Math.max(window.brightestCorner, new Uint8Array(message.buffer)[0]);
    }
    return post.call(this, message, ...rest);
  };
});

test('the warning shows while loading and beside the start, with the gentle choice, which is kept and dims the flashes', async () => {
  const site = await serve(); // an origin of its own, so that what it keeps stays out of the other tests
  const visits = [
    { query: '&flashes=gentle', kept: true, toggle: false, gentle: true },
    // A value the page does not know asks nothing: the kept choice holds.
    { query: '&flashes=Gentle', kept: true },
    { query: '&flashes=1', kept: true },
    { query: '&flashes=', kept: true },
    { query: '', kept: true, toggle: true, gentle: false },
    { query: '', kept: false },
    { query: '&flashes=yes', kept: false },
  ];
  try {
    for (const { query, kept, toggle, gentle } of visits) {
      const { page, errors } = await openPage(chromium.browser, `${site.url}?module=fast${query}`, watchCorner);
      assert.match(await page.$eval('#loading', (element) => element.textContent), /Photosensitivity warning/);
      await waitForState(page, 'ready');
      assert.match(await page.$eval('#start', (element) => element.innerText), /Photosensitivity warning/);
      assert.equal(await page.$eval('#gentle', (element) => element.checked), kept, `kept from before ${query}`);
      if (gentle !== undefined) {
        if (toggle) await page.click('#gentle');
        await page.click('#play');
        await waitForState(page, 'ended', 30000);
        const corner = await page.evaluate(() => window.brightestCorner);
        // A long flash takes black to white; the gentle cap leaves it a dark gray.
        if (gentle) assert.ok(corner < 40, `gentle: the margin reached ${corner}`);
        else assert.ok(corner > 150, `full: the margin reached only ${corner}`);
      }
      assert.deepEqual(errors, []);
      await page.close();
    }
  } finally {
    site.close();
  }
});

test('Space pauses the picture and the music together, and Space again goes on to the end in step', async () => {
  const { page, errors } = await startPlaying('?module=fast');
  await page.waitForFunction(() => window.lumenVessel.order >= 1, { timeout: 10000, polling: 20 });
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 2000, polling: 20 });
  await new Promise((resolve) => setTimeout(resolve, 200)); // the sound's last buffer
  const paused = await hook(page);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const later = await hook(page);
  assert.deepEqual([later.order, later.row], [paused.order, paused.row], 'the music stood still');
  assert.ok(later.frames > paused.frames, 'frames went on being drawn');
  assert.equal(later.state, 'playing');
  await page.keyboard.press('Space');
  await page.waitForFunction((row) => window.lumenVessel.row !== row, { timeout: 2000, polling: 20 }, later.row);
  assert.equal((await hook(page)).paused, false);
  await waitForState(page, 'ended', 30000);
  assert.equal((await hook(page)).order, 11);
  assert.deepEqual(errors, []);
  await page.close();
});

// The browser takes Escape in full screen for leaving it, and the page sees no key.
const leaveFullScreen = (page) => page.evaluate(async () => {
  while (!document.fullscreenElement) await new Promise((resolve) => setTimeout(resolve, 10));
  await document.exitFullscreen();
});

// A key pressed with Alt held, as the keyboard sends it once Alt is down: no keydown of Alt alone comes first.
async function pressWithAlt(page, key, code) {
  const session = await page.createCDPSession();
  for (const type of ['keyDown', 'keyUp']) {
    await session.send('Input.dispatchKeyEvent', { type, modifiers: 1, key, code });
  }
  await session.detach();
}

const endKeys = {
  Escape: (page) => page.keyboard.press('Escape'),
  Alt: (page) => page.keyboard.press('Alt'),
  AltRight: (page) => page.keyboard.press('AltRight'),
  F10: (page) => page.keyboard.press('F10'),
  'Alt+X': (page) => pressWithAlt(page, 'x', 'KeyX'),
  'Alt+Tab': (page) => pressWithAlt(page, 'Tab', 'Tab'),
  'Alt+F4': (page) => pressWithAlt(page, 'F4', 'F4'),
  'full screen': leaveFullScreen,
};

test('Escape ends the demo at once, and so do Alt alone or with any key, F10 and leaving full screen', async () => {
  for (const [key, press] of Object.entries(endKeys)) {
    const { page, errors } = await startPlaying();
    await page.waitForFunction(() => window.lumenVessel.frames >= 20 && document.fullscreenElement !== null,
      { timeout: 5000, polling: 50 });
    await press(page);
    await waitForState(page, 'ended', 2000);
    const frames = (await hook(page)).frames;
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.equal((await hook(page)).frames, frames, `${key}: no frame after the end`);
    assert.equal(await visible(page, 'end'), true);
    assert.equal(await page.evaluate(() => document.fullscreenElement), null, `${key}: full screen left`);
    assert.deepEqual(errors, []);
    await page.close();
  }
});

test('keys that end nothing on the desktop end nothing on the page', async () => {
  const { page } = await startPlaying();
  await page.waitForFunction(() => window.lumenVessel.frames >= 20, { timeout: 5000, polling: 50 });
  for (const key of ['a', 'Space', 'Enter', 'Shift', 'Control', 'F4']) await page.keyboard.press(key);
  const frames = (await hook(page)).frames;
  await page.waitForFunction((seen) => window.lumenVessel.frames > seen + 20, { timeout: 5000, polling: 50 }, frames);
  assert.equal((await hook(page)).state, 'playing');
  await page.close();
});

test('keys that are no gesture, or that belong to the browser, do not start the demo', async () => {
  const { page } = await openPage(chromium.browser, server.url);
  await waitForState(page, 'ready');
  for (const key of ['Escape', 'Shift', 'F5', 'Tab']) await page.keyboard.press(key);
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal((await hook(page)).state, 'ready');
  await page.close();
});

test('a server that does not know the content type of WebAssembly serves a page that starts', async () => {
  const site = await serve({ types: { '.wasm': 'application/octet-stream' } });
  const { page, errors } = await openPage(chromium.browser, site.url);
  try {
    await waitForState(page, 'ready');
    await page.click('#play');
    await page.waitForFunction(() => window.lumenVessel.frames >= 20, { timeout: 10000, polling: 50 });
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
    site.close();
  }
});

test('where the browser gives no sound it says why and plays without it, at the music\'s own pace', async () => {
  const noWorklets = (page) => page.evaluateOnNewDocument(() => delete window.AudioWorkletNode);
  const { page, errors } = await openPage(chromium.browser, `${server.url}?module=fast`, noWorklets);
  await waitForState(page, 'ready');
  assert.equal(await page.$eval('#play', (element) => element.textContent), 'Play without sound');
  assert.match(await page.$eval('#start-note', (element) => element.textContent), /no audio worklets/);
  await page.click('#play');
  await waitForState(page, 'playing', 5000);
  const started = Date.now();
  await page.waitForFunction(() => window.lumenVessel.order >= 1, { timeout: 10000, polling: 20 });
  const firstOrder = Date.now() - started;
  // A second's pause holds the silent music where it is, as it holds the heard one.
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 2000, polling: 20 });
  const paused = await hook(page);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const later = await hook(page);
  assert.deepEqual([later.order, later.row], [paused.order, paused.row], 'the silent music stood still');
  await page.keyboard.press('Space');
  await waitForState(page, 'ended', 30000);
  const ended = Date.now() - started;
  // The fast module's orders last 627 ms each: the end comes at order 11, some 6.9 s after the start and the
  // second of the pause.
  assert.ok(firstOrder > 450 && firstOrder < 1500, `order 1 after ${firstOrder} ms`);
  assert.ok(ended > 7000 && ended < 10500, `ended after ${ended} ms`);
  const last = await hook(page);
  assert.equal(last.order, 11);
  assert.ok(last.frames > 200, `${last.frames} frames`);
  assert.equal(await visible(page, 'again'), true);
  assert.deepEqual(errors, []);
  await page.close();
});

// A download watchdog asked for longer than a browser's timer holds (2^31 - 1 ms) is held to that, not fired at
// once: the page loads.
test('a stall longer than a timer holds lets the page load', async () => {
  for (const query of ['?stall=3000000', '?stall=Infinity', '?stall=1e300']) {
    const { page, errors } = await openPage(chromium.browser, `${server.url}${query}&module=fast`);
    await waitForState(page, 'ready');
    assert.equal((await hook(page)).error ?? null, null, query);
    assert.deepEqual(errors, [], query);
    await page.close();
  }
});

// What a page that cannot start shows: a reason on the end screen and no start, or, where its scripts never run,
// a line in the loading panel.
test('when the page cannot start it says why', async () => {
  const archive = fs.readFileSync(path.join(www, 'lv.dat'));
  const cases = [
    { missing: ['/lv.dat'], error: /cannot fetch lv\.dat: 404/ },
    { query: '?module=fast', missing: ['/fast/lv.xm'], error: /cannot fetch fast\/lv\.xm: 404/ },
    { replaced: { '/lv.dat': Buffer.alloc(0) }, error: /^lv\.dat is empty: the server sent no bytes of it$/ },
    { replaced: { '/lv.xm': Buffer.from('<!DOCTYPE html>\n<html><body>Not here</body></html>\n') },
      error: /^lv\.xm is a web page, not the demo's file: the server answered with HTML in its place$/ },
    { replaced: { '/lv.dat': archive.subarray(0, archive.length >> 1) },
      error: /^lv\.dat is not the demo's archive, or a damaged one: the demo could not load \d+ of its entries \(/,
      click: true },
    { missing: ['/libopenmpt.worklet.js'], error: /^cannot fetch libopenmpt\.worklet\.js: 404/ },
    { missing: ['/lv-screen.js'], error: /^cannot fetch lv-screen\.js: 404/ },
    { query: '?stall=1', stalled: ['/lv.dat'], error: /^the download of lv\.dat stalled: nothing came for 1 s/ },
    { missing: ['/lumen_vessel.js'], loading: 'A script of the page is missing' },
    { setup: (page) => page.setJavaScriptEnabled(false), loading: 'turn JavaScript on' },
  ];
  for (const { query = '', missing = [], replaced = {}, stalled = [], click, setup, error, loading } of cases) {
    const site = await serve({ missing, replaced, stalled });
    const { page } = await openPage(chromium.browser, site.url + query, setup);
    const what = `${[...missing, ...Object.keys(replaced), ...stalled].join(' ')} ${query}`;
    try {
      if (click) {
        // A damaged archive shows once the program reads it.
        await waitForState(page, 'ready');
        await page.click('#play');
      }
      if (error) {
        await waitForState(page, 'ended');
        assert.match((await hook(page)).error, error, what);
        assert.match(await page.$eval('#end-text', (element) => element.textContent), error, what);
        assert.equal(await visible(page, 'start'), false, what);
        assert.equal(await visible(page, 'again'), false, what);
      } else {
        await page.waitForFunction((text) => document.getElementById('loading').innerText.includes(text),
          { timeout: 10000, polling: 50 }, loading);
      }
    } finally {
      await page.close();
      site.close();
    }
  }
});
