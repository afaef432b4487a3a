// What the page's tests and measurements share: the page served on 127.0.0.1 from build-web/www, and the
// browser of LV_BROWSER (chromium unless told: chromium, firefox or webkit, browsers.mjs) driving it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { browsers, launchBrowser, packages, preloads } from './browsers.mjs';

export const www = path.join(process.env.LV_WEB_BUILD, 'www');

export const browserName = process.env.LV_BROWSER || 'chromium';
if (!browsers[browserName]) throw new Error(`LV_BROWSER=${browserName}: chromium, firefox or webkit`);
const missing = browsers[browserName]() ? null : `${packages[browserName]} is not installed`;

// A test of the page in this browser: skipped, with the reason on its line, where the browser is missing or
// where skip gives one for it ({ skip: { firefox: 'why' } }).
export function pageTest(name, options, fn) {
  if (typeof options === 'function') return pageTest(name, {}, options);
  const skip = missing ?? options.skip?.[browserName] ?? false;
  return test(`${name} [${browserName}]`, { ...options, skip }, fn);
}

// Only in the browsers named: the reason for the others.
export const onlyIn = (names, reason) => Object.fromEntries(Object.keys(browsers)
  .filter((name) => !names.includes(name)).map((name) => [name, reason]));

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };

// A static server as any would be, with a log of what was asked for, how many bytes went out and in which
// encoding. With gzip, what a client accepting it gets compressed as it goes; with precompressed, the FILE.br or
// FILE.gz beside a file, as a server set up for them sends them (brotli first); the names in missing it answers
// with 404; replaced gives other bytes for a name; the names in stalled get their headers and first kilobyte,
// then nothing more; types names other content types by extension.
export async function serve({
  gzip = false, precompressed = false, root = www, missing = [], replaced = {}, stalled = [], types = {},
} = {}) {
  const log = [];
  const stalling = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || missing.includes(name) || !fs.existsSync(file) ||
        fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    let body = replaced[name] ?? fs.readFileSync(file);
    // What a WebKit test runs before the page's own scripts (browsers.mjs), at the top of its head.
    const preload = preloads.get(new URL(request.url, 'http://x').searchParams.get('lv-preload'));
    if (name === '/index.html' && preload) {
      body = Buffer.from(body.toString().replace('<head>', () => `<head>\n<script>\n${preload}\n</script>`));
    }
    if (stalled.includes(name)) {
      response.writeHead(200, { 'Content-Length': body.length });
      response.write(body.subarray(0, 1024));
      stalling.push(response);
      return;
    }
    const headers = { 'Content-Type': { ...TYPES, ...types }[path.extname(file)] || 'application/octet-stream' };
    const accepted = (encoding) => new RegExp(`\\b${encoding}\\b`).test(request.headers['accept-encoding'] || '');
    const ready = precompressed && [['br', '.br'], ['gzip', '.gz']]
      .find(([encoding, suffix]) => accepted(encoding) && fs.existsSync(file + suffix));
    if (ready) {
      body = fs.readFileSync(file + ready[1]);
      headers['Content-Encoding'] = ready[0];
    } else if (gzip && accepted('gzip')) {
      body = zlib.gzipSync(body, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    log.push({ name, bytes: body.length, encoding: headers['Content-Encoding'] ?? 'identity' });
    response.writeHead(200, headers).end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const close = () => {
    for (const response of stalling) response.destroy();
    server.close();
  };
  return { url: `http://127.0.0.1:${server.address().port}/`, log, close };
}

// The browser of LV_BROWSER: { name, browser, close }.
export const launch = (name = browserName) => launchBrowser(name);

// What a file of page tests shares, from its before() to its after(): the page served, and the browser.
export function pageSuite() {
  const suite = { server: null, browser: null, launched: null };
  before(async () => {
    if (missing) return;
    suite.server = await serve();
    suite.launched = await launch();
    suite.browser = suite.launched.browser;
  });
  after(async () => {
    await suite.launched?.close();
    suite.server?.close();
  });
  return suite;
}

// setup(page), when given, runs before the page loads.
export async function openPage(browser, url, setup = null) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 600 });
  if (setup) await setup(page);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  await page.goto(url);
  return { page, errors };
}

export const visible = (page, id) => page.$eval(`#${id}`, (element) => !element.hidden);

// Where the browser offers no full screen to a test: the page shows the picture in the window as it is.
export const noFullScreen = () => {
  delete Element.prototype.requestFullscreen;
};

// Of the points sampled 10 pixels apart over the picture of a screenshot (the 4:3 area between the black bars),
// those not black, and how many were sampled.
export function litPoints(shot) {
  const width = Math.min(shot.width, Math.round((shot.height * 4) / 3));
  const left = (shot.width - width) >> 1;
  let lit = 0;
  let sampled = 0;
  for (let y = 5; y < shot.height; y += 10) {
    for (let x = left + 5; x < left + width - 5; x += 10) {
      sampled += 1;
      if (shot.at(x, y).some((v) => v > 24)) lit += 1;
    }
  }
  return { lit, sampled };
}

// The page of a suite (pageSuite) with the query given, started with the click, or with the key named.
export async function startPlaying(suite, query = '', key = null) {
  const { page, errors } = await openPage(suite.browser, suite.server.url + query);
  await waitForState(page, 'ready');
  assert.equal(await visible(page, 'start'), true);
  assert.equal(await visible(page, 'loading'), false);
  if (key) await page.keyboard.press(key);
  else await page.click('#play');
  await waitForState(page, 'playing', 5000);
  return { page, errors };
}

export const hook = (page) => page.evaluate(() => ({ ...window.lumenVessel }));

// Run before the page loads: keeps each picture handed to the screen worker as window.lastFrame.
export const keepHandedFrames = () => {
  const post = Worker.prototype.postMessage;
  Worker.prototype.postMessage = function postAndKeep(message, ...rest) {
    if (message?.cmd === 'frame') window.lastFrame = new Uint8Array(message.buffer).slice();
    return post.call(this, message, ...rest);
  };
};

// The picture last handed to the screen worker: 640 x 480 RGBA.
export const handedFrame = async (page) => Buffer.from(await page.evaluate(() => {
  let text = '';
  for (let at = 0; at < window.lastFrame.length; at += 0x8000) {
    text += String.fromCharCode(...window.lastFrame.subarray(at, at + 0x8000));
  }
  return btoa(text);
}), 'base64');

// A screenshot of the picture at twice its size against the picture: the lit picture pixels, and the screen pixels
// at the given offsets within each 2 x 2 block that differ from theirs.
export function doubledDifference(shot, frame, offsets) {
  let differ = 0;
  let lit = 0;
  for (let y = 0; y < 480; y++) {
    for (let x = 0; x < 640; x++) {
      const at = (y * 640 + x) * 4;
      const want = [frame[at], frame[at + 1], frame[at + 2]];
      if (want.some((v) => v > 0)) lit += 1;
      for (const [dx, dy] of offsets) {
        if (shot.at(2 * x + dx, 2 * y + dy).some((v, i) => v !== want[i])) differ += 1;
      }
    }
  }
  return { differ, lit };
}

// A page that failed on its way says why at once, rather than as a wait run out.
export async function waitForState(page, state, timeout = 30000) {
  await page.waitForFunction((s) => window.lumenVessel?.state === s || window.lumenVessel?.error !== undefined,
    { timeout, polling: 50 }, state);
  const { state: reached, error } = await hook(page);
  if (reached !== state) throw new Error(`waiting for the page to be ${state}, it failed: ${error}`);
}

// A screenshot's pixels: Chromium's PNG (8-bit RGB or RGBA, not interlaced) decoded here.
export function decodePng(png) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < png.length) {
    const size = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + size);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + size;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const value = raw[y * (stride + 1) + 1 + x];
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c;
      const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
        : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
      const predicted = [0, a, b, (a + b) >> 1, paeth][filter];
      pixels[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  return { width, height, at: (x, y) => [...pixels.subarray((y * width + x) * channels, (y * width + x) * channels + 3)] };
}
