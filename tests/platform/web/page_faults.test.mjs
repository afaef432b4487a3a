// The page where it meets trouble: a screen worker too busy to draw, a slow but steady download, a web page
// served in place of the archive, a modified key on the start screen, a window resized while the demo plays; and
// the chunks of the music handed to the program as the worklet said them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {
  decodePng, doubledDifference, handedFrame, hook, keepHandedFrames, openPage, pageSuite, serve, waitForState, www,
} from './page_harness.mjs';

const suite = pageSuite();

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function startPlaying(url, setup = null) {
  const { page, errors } = await openPage(suite.browser, url, setup);
  await waitForState(page, 'ready');
  await page.click('#play');
  await waitForState(page, 'playing', 5000);
  return { page, errors };
}

// For a second the screen worker gets a display frame only every 100 ms, as a busy machine's would, while
// pictures come every 10 ms: they pass over one another, and every one passed over goes back to the page to
// carry a later one. So the screen goes on drawing afterwards, however many were passed over.
test('a screen worker too busy to draw for a while goes on drawing afterwards', async () => {
  const { page, errors } = await startPlaying(suite.server.url);
  await page.waitForFunction(() => window.lumenVessel.drawn >= 20, { timeout: 10000, polling: 50 });
  const worker = page.workers().find((w) => w.url().endsWith('/lv-screen.js'));
  assert.ok(worker, `no screen worker among ${page.workers().map((w) => w.url())}`);
  await worker.evaluate(() => {
    self.displayFrame = self.requestAnimationFrame;
    self.requestAnimationFrame = (draw) => setTimeout(draw, 100);
  });
  await sleep(1000);
  await worker.evaluate(() => {
    self.requestAnimationFrame = self.displayFrame;
  });
  const { drawn } = await hook(page);
  await sleep(1000);
  const later = await hook(page);
  assert.ok(later.drawn > drawn + 20, `${later.drawn - drawn} pictures drawn in the second after`);
  assert.equal(later.state, 'playing');
  assert.deepEqual(errors, []);
  await page.close();
});

// Every run ends the screen's picture; a picture still waiting to be drawn then goes back to the page like any
// other, so that watching again and again, the screen still has buffers to draw with. The worker's display
// frames come only every 50 ms here, so that a picture always waits when a run ends.
test('after many runs ended at once the screen still draws', async () => {
  const { page, errors } = await startPlaying(suite.server.url);
  const worker = page.workers().find((w) => w.url().endsWith('/lv-screen.js'));
  await worker.evaluate(() => {
    self.requestAnimationFrame = (draw) => setTimeout(draw, 50);
  });
  for (let run = 0; run < 10; run++) {
    await page.waitForFunction(() => window.lumenVessel.drawn >= 5, { timeout: 10000, polling: 20 });
    await page.keyboard.press('Escape');
    await waitForState(page, 'ended', 5000);
    await page.click('#again');
    await waitForState(page, 'playing', 5000);
  }
  await page.waitForFunction(() => window.lumenVessel.drawn >= 10, { timeout: 10000, polling: 50 });
  assert.deepEqual(errors, []);
  await page.close();
});

// lv.dat in pieces of 256 KB, one every 100 ms: about three seconds in all, none of it a second without a byte.
function trickleServer() {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
  const sockets = new Set();
  const site = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
    const file = path.join(www, path.normalize(name));
    if (!file.startsWith(www + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Content-Length': body.length });
    if (name !== '/lv.dat') {
      response.end(body);
      return;
    }
    let at = 0;
    const timer = setInterval(() => {
      response.write(body.subarray(at, at + 256 * 1024));
      at += 256 * 1024;
      if (at >= body.length) {
        clearInterval(timer);
        response.end();
      }
    }, 100);
    response.on('close', () => clearInterval(timer));
  });
  site.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((resolve) => site.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${site.address().port}/`,
    close: () => {
      for (const socket of sockets) socket.destroy();
      site.close();
    },
  })));
}

test('a download slower in all than the stall time, but never stopping, completes', async () => {
  const site = await trickleServer();
  const { page, errors } = await openPage(suite.browser, `${site.url}?stall=1`);
  try {
    const started = Date.now();
    await waitForState(page, 'ready', 30000);
    assert.ok(Date.now() - started > 1500, `loaded in ${Date.now() - started} ms, before the stall time had passed`);
    assert.equal((await hook(page)).error, undefined);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
    site.close();
  }
});

test('a web page served as the archive is said to be one, blank lines before it or not', async () => {
  for (const before of ['', '\n\n', '\r\n  \t\r\n']) {
    const html = Buffer.from(`${before}<!doctype html>\n<html><body>Moved</body></html>\n`);
    const site = await serve({ replaced: { '/lv.dat': html } });
    const { page } = await openPage(suite.browser, site.url);
    try {
      await waitForState(page, 'ended');
      assert.match((await hook(page)).error,
        /^lv\.dat is a web page, not the demo's file: the server answered with HTML in its place$/,
        JSON.stringify(before));
    } finally {
      await page.close();
      site.close();
    }
  }
});

// A key with a modifier held (1 Alt, 2 Control, 4 Meta), as the keyboard sends it once the modifier is down.
async function pressWithModifiers(page, key, code, modifiers) {
  const session = await page.createCDPSession();
  for (const type of ['keyDown', 'keyUp']) {
    await session.send('Input.dispatchKeyEvent', { type, modifiers, key, code });
  }
  await session.detach();
}

test('a letter, Enter or Space with Alt, Control or Meta held does not start the demo', async () => {
  const { page } = await openPage(suite.browser, suite.server.url);
  await waitForState(page, 'ready');
  const keys = [['a', 'KeyA'], ['Enter', 'Enter'], [' ', 'Space']];
  for (const modifiers of [1, 2, 4]) {
    for (const [key, code] of keys) await pressWithModifiers(page, key, code, modifiers);
  }
  await sleep(300);
  assert.equal((await hook(page)).state, 'ready');
  await page.keyboard.press('a');
  await waitForState(page, 'playing', 5000);
  await page.close();
});

// A window made larger while the demo plays: the canvas takes the new whole factor, and the picture is drawn at
// it pixel for pixel, each picture pixel a block of 2 x 2 screen pixels, none blended with its neighbours.
test('after the window grows the picture is drawn sharp at the new factor', async () => {
  const keepLast = (page) => page.evaluateOnNewDocument(keepHandedFrames);
  const { page, errors } = await openPage(suite.browser, suite.server.url, keepLast);
  await page.setViewport({ width: 640, height: 480 });
  await waitForState(page, 'ready');
  await page.click('#play');
  await page.waitForFunction(() => window.lumenVessel.row >= 24, { timeout: 20000, polling: 20 });
  await page.keyboard.press('Space');
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 2000, polling: 20 });
  await page.setViewport({ width: 1280, height: 960 });
  await sleep(300);
  const shot = decodePng(await page.screenshot());
  const { differ, lit } = doubledDifference(shot, await handedFrame(page), [[0, 0], [1, 0], [0, 1], [1, 1]]);
  assert.ok(lit > 100000, `only ${lit} pixels of the paused picture are lit`);
  assert.equal(differ, 0, `${differ} screen pixels differ from the picture`);
  assert.deepEqual(errors, []);
  await page.close();
});

// What the worklet says reaches the program as chunks: each as long as the frames from the change before to this
// one, so that the chunks end where the worklet's changes were, order and row with them.
test('the program is handed each chunk of the music with its own length', async () => {
  const record = (page) => page.evaluateOnNewDocument(() => {
    window.said = [];
    window.handed = [];
    const port = Object.getOwnPropertyDescriptor(MessagePort.prototype, 'onmessage');
    Object.defineProperty(MessagePort.prototype, 'onmessage', {
      ...port,
      set(handler) {
        port.set.call(this, (event) => {
          if (event.data?.cmd === 'pos') window.said.push([event.data.frame, event.data.order, event.data.row]);
          return handler(event);
        });
      },
    });
    // The program's export, however its build names it inside: each call of the page recorded on the way.
    Object.defineProperty(Object.prototype, '_web_heard_chunk', {
      configurable: true,
      set(exported) {
        let inner = exported;
        Object.defineProperty(this, '_web_heard_chunk', {
          configurable: true,
          get: () => (frames, order, row) => {
            window.handed.push([frames, order, row]);
            return inner(frames, order, row);
          },
          set: (replaced) => {
            inner = replaced;
          },
        });
      },
    });
  });
  const { page, errors } = await startPlaying(`${suite.server.url}?module=fast`, record);
  await page.waitForFunction(() => window.lumenVessel.order >= 2, { timeout: 10000, polling: 50 });
  const { said, handed } = await page.evaluate(() => ({ said: window.said, handed: window.handed }));
  assert.ok(handed.length > 64, `${handed.length} chunks`);
  let end = 0;
  handed.forEach(([frames, order, row], i) => {
    end += frames;
    assert.deepEqual([end, order, row], said[i], `chunk ${i}`);
  });
  assert.deepEqual(errors, []);
  await page.close();
});
