// The browsers the page's tests drive, each headless and kept off the network: Chromium and Firefox ESR through
// the pinned puppeteer-core of the web build (Chromium over its DevTools protocol, Firefox over WebDriver BiDi),
// and WebKitGTK through its WebDriver server, under an Xvfb display of its own. Every one gives the tests the same
// few calls of puppeteer's Page: goto, evaluate, evaluateOnNewDocument, waitForFunction, $eval, click,
// keyboard.press, screenshot, setViewport, on('pageerror' | 'console'), close.
import { createRequire } from 'node:module';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(path.join(process.env.LV_WEB_BUILD, 'package.json'));
const puppeteer = require('puppeteer-core');

function onPath(...names) {
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  return null;
}

// Where each browser is, or null: LV_CHROMIUM, LV_FIREFOX, LV_WEBKIT_DRIVER name one elsewhere.
export const browsers = {
  chromium: () => process.env.LV_CHROMIUM || onPath('chromium', 'chromium-browser'),
  firefox: () => process.env.LV_FIREFOX || onPath('firefox-esr', 'firefox'),
  webkit: () => process.env.LV_WEBKIT_DRIVER || onPath('WebKitWebDriver'),
};

// The package that brings each, for the line of a test skipped where it is missing.
export const packages = { chromium: 'chromium', firefox: 'firefox-esr', webkit: 'webkit2gtk-driver' };

// Opened and gone with the browser.
function scratch(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

async function launchChromium(executablePath) {
  const profile = scratch('lv-chromium-');
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, '--window-size=1000,600',
  ];
  // The sandbox is off only for root, where it can't run.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath, args, headless: true, defaultViewport: null });
  return { browser, profile };
}

async function launchFirefox(executablePath) {
  const profile = scratch('lv-firefox-');
  // puppeteer's own preferences already turn off updates, telemetry and the other calls home.
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', executablePath, headless: true, userDataDir: profile,
    defaultViewport: null, args: ['--width=1000', '--height=600'],
  });
  return { browser, profile };
}

// ---- WebKitGTK: a plain WebDriver client over the driver's HTTP interface ----

// WebDriver's codes of the keys that puppeteer names.
const WEBDRIVER_KEYS = {
  Space: ' ', Enter: '\uE007', Escape: '\uE00C', Tab: '\uE004', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  AltRight: '\uE052', F4: '\uE034', F5: '\uE035', F10: '\uE03A',
};

// An X display of its own, numbered by the server (-displayfd); its number once it listens.
async function startXvfb() {
  const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it listened`)));
  });
  return { display, stop: () => server.kill() };
}

const freePort = () => new Promise((resolve) => {
  const probe = net.createServer().listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

// The page's errors and console.error lines, kept in the page for the client to collect: WebDriver has no
// events of the page.
const catchErrors = () => {
  window.lvErrors = [];
  window.addEventListener('error', (event) => window.lvErrors.push(String(event.error ?? event.message)));
  window.addEventListener('unhandledrejection', (event) => window.lvErrors.push(String(event.reason)));
  const error = console.error;
  console.error = (...args) => {
    window.lvErrors.push(args.map(String).join(' '));
    error.apply(console, args);
  };
};

// The scripts to run before a page's own, for the test server to put at the top of the page it serves
// (WebDriver has no way to run them first): by the number in the query's lv-preload.
export const preloads = new Map();
let preloadCount = 0;

class WebKitPage {
  constructor(driver, session) {
    this.driver = driver;
    this.session = session;
    this.scripts = [catchErrors];
    this.listeners = { pageerror: [], console: [] };
    this.keyboard = { press: (key) => this.press(key) };
    this.evaluations = 0;
  }

  async command(method, what, body) {
    return this.driver.command(method, `/session/${this.session}${what}`, body);
  }

  on(type, listener) {
    this.listeners[type]?.push(listener);
  }

  evaluateOnNewDocument(fn) {
    this.scripts.push(fn);
  }

  async goto(url) {
    preloadCount += 1;
    preloads.set(String(preloadCount), this.scripts.map((fn) => `(${fn})();`).join('\n'));
    const address = new URL(url);
    address.searchParams.set('lv-preload', String(preloadCount));
    await this.command('POST', '/url', { url: address.href });
  }

  // The value of fn(...args) in the page (fn a function or its source); the errors the page kept since the last
  // call go to the listeners.
  async evaluate(fn, ...args) {
    this.evaluations += 1;
    const id = this.evaluations;
    const script = `const done = arguments[arguments.length - 1];
      const keep = (answer) => {
        window.lvAnswer = { id: ${id}, answer };
        done(answer);
      };
      (async function () {
        const result = await (${fn})(...arguments);
        return [result === undefined ? null : result, window.lvErrors ? window.lvErrors.splice(0) : []];
      }).apply(null, Array.prototype.slice.call(arguments, 0, -1))
        .then(keep, (error) => keep([{ thrown: String(error) }, []]));`;
    const [result, errors] = await this.command('POST', '/execute/async', { script, args })
      .catch((error) => this.keptAnswer(id, error));
    for (const error of errors) for (const listener of this.listeners.pageerror) listener(error);
    if (result?.thrown) throw new Error(result.thrown);
    return result;
  }

  // WebKitWebDriver now and then cannot parse an answer the page gave ("Could not parse script result"): the
  // page keeps its last, read again here, so that the script does not run twice.
  async keptAnswer(id, error) {
    if (!/Could not parse script result/.test(error.message)) throw error;
    for (let attempt = 0; attempt < 3; attempt++) {
      const kept = await this.command('POST', '/execute/sync', { script: 'return window.lvAnswer ?? null;', args: [] })
        .catch(() => null);
      if (kept?.id === id) return kept.answer;
    }
    throw error;
  }

  async waitForFunction(fn, { timeout = 30000, polling = 100 } = {}, ...args) {
    const until = Date.now() + timeout;
    for (;;) {
      if (await this.evaluate(fn, ...args)) return;
      if (Date.now() > until) throw new Error(`waiting for ${fn} failed: ${timeout} ms exceeded`);
      await new Promise((resolve) => setTimeout(resolve, polling));
    }
  }

  async $eval(selector, fn, ...args) {
    const script = `(selector, ...rest) => (${fn})(document.querySelector(selector), ...rest)`;
    return this.evaluate(script, selector, ...args);
  }

  async click(selector) {
    const element = await this.command('POST', '/element', { using: 'css selector', value: selector });
    await this.command('POST', `/element/${Object.values(element)[0]}/click`, {});
  }

  async press(key) {
    const value = WEBDRIVER_KEYS[key] ?? key;
    await this.command('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }],
    });
    await this.command('DELETE', '/actions');
  }

  async screenshot() {
    return Buffer.from(await this.command('GET', '/screenshot'), 'base64');
  }

  // The window made as large as gives the page this inner size.
  async setViewport({ width, height }) {
    let rect = { width, height };
    for (let i = 0; i < 4; i++) {
      await this.command('POST', '/window/rect', rect);
      await new Promise((resolve) => setTimeout(resolve, 100));
      const [w, h] = await this.evaluate(() => [innerWidth, innerHeight]);
      if (w === width && h === height) return;
      rect = { width: rect.width + width - w, height: rect.height + height - h };
    }
    throw new Error(`WebKit would not make its page ${width} x ${height}`);
  }

  // The page's end: the window leaves it for a blank one, out of full screen.
  async close() {
    await this.command('POST', '/url', { url: 'about:blank' });
  }
}

// One WebDriver session (the driver allows no more) for the browser's life, one page in it at a time: a new page
// is a new load in the same window, so that what the page keeps for its next visit is there.
async function launchWebKit(executable) {
  const xvfb = await startXvfb();
  const port = await freePort();
  // LV_WEBKIT_LOG names a file for what the driver and the browser print (a crash's last words).
  const log = process.env.LV_WEBKIT_LOG ? fs.openSync(process.env.LV_WEBKIT_LOG, 'a') : 'ignore';
  const driver = spawn(executable, [`--port=${port}`, '--host=127.0.0.1'],
    { stdio: ['ignore', log, log], env: { ...process.env, DISPLAY: xvfb.display } });
  // Every command answered within the scripts' time, else the browser hangs.
  const command = async (method, what, body) => {
    const response = await fetch(`http://127.0.0.1:${port}${what}`, {
      method, headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body),
      signal: AbortSignal.timeout(90000),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`WebKitWebDriver ${method} ${what}: ${answer.value?.message ?? response.status}`);
    return answer.value;
  };
  const listening = Date.now() + 10000;
  for (;;) {
    try {
      await command('GET', '/status');
      break;
    } catch (error) {
      if (Date.now() > listening) throw error;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  const driverSide = { command };
  // WebKitGTK's MiniBrowser in automation, where the driver expects it; LV_WEBKIT_ARGS adds its options
  // (the benchmarks try --enable-2d-canvas-acceleration=false).
  const args = ['--automation', ...(process.env.LV_WEBKIT_ARGS?.split(' ').filter(Boolean) ?? [])];
  let session = null;
  const browser = {
    async newPage() {
      // A session whose page crashed is gone: the next page gets a new one.
      if (session !== null && !(await command('GET', `/session/${session}/url`).then(() => true, () => false))) {
        session = null;
      }
      if (session === null) {
        ({ sessionId: session } = await command('POST', '/session', {
          capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { args } } },
        }));
        await command('POST', `/session/${session}/timeouts`, { script: 60000 });
      }
      return new WebKitPage(driverSide, session);
    },
  };
  return {
    browser,
    async close() {
      if (session !== null) await command('DELETE', `/session/${session}`).catch(() => {});
      driver.kill();
      xvfb.stop();
    },
  };
}

// The browser named (chromium, firefox or webkit): { name, browser, close }, browser.newPage() giving a page.
export async function launchBrowser(name) {
  const where = browsers[name]?.();
  if (!where) throw new Error(`no ${name} here: install ${packages[name]}`);
  if (name === 'webkit') return { name, ...(await launchWebKit(where)) };
  const { browser, profile } = name === 'firefox' ? await launchFirefox(where) : await launchChromium(where);
  return {
    name,
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}
