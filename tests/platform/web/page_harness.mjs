// What the page's tests and measurements share: the page served on 127.0.0.1 from build-web/www, and headless
// Chromium (from PATH, or LV_CHROMIUM) driven by the pinned puppeteer-core of the web build.
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const webBuild = process.env.LV_WEB_BUILD;
const require = createRequire(path.join(webBuild, 'package.json'));
const puppeteer = require('puppeteer-core');

export const www = path.join(webBuild, 'www');

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };

// A static server as any would be, with a log of what was asked for and how many bytes went out. With
// gzip, what a client accepting it gets compressed; the names in missing it answers with 404; replaced gives
// other bytes for a name; the names in stalled get their headers and first kilobyte, then nothing more; types
// names other content types by extension.
export async function serve({ gzip = false, root = www, missing = [], replaced = {}, stalled = [], types = {} } = {}) {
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
    if (stalled.includes(name)) {
      response.writeHead(200, { 'Content-Length': body.length });
      response.write(body.subarray(0, 1024));
      stalling.push(response);
      return;
    }
    const headers = { 'Content-Type': { ...TYPES, ...types }[path.extname(file)] || 'application/octet-stream' };
    if (gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body, { level: 9 });
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    log.push({ name, bytes: body.length });
    response.writeHead(200, headers).end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const close = () => {
    for (const response of stalling) response.destroy();
    server.close();
  };
  return { url: `http://127.0.0.1:${server.address().port}/`, log, close };
}

function chromium() {
  if (process.env.LV_CHROMIUM) return process.env.LV_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

// The flags that keep Chromium off the network; the sandbox is off only for root, where it can't run.
export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lv-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--window-size=1000,600',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium(), args, headless: true, defaultViewport: null });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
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

export const hook = (page) => page.evaluate(() => ({ ...window.lumenVessel }));

export async function waitForState(page, state, timeout = 30000) {
  await page.waitForFunction((s) => window.lumenVessel?.state === s, { timeout, polling: 50 }, state);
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
