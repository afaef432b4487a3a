// The viewer's path in each browser: loading to the start screen, its warning and gentle choice, a real click
// or key, frames on the canvas with the music moving, the natural end with the fast module and its end screen,
// watching again, and the page's links. The keys while it plays: keys.test.mjs.
import assert from 'node:assert/strict';
import {
  decodePng, hook, litPoints, openPage, pageSuite, pageTest, serve, startPlaying, visible, waitForState,
} from './page_harness.mjs';

const suite = pageSuite();

pageTest('a click starts the demo: frames on the canvas, black bars beside it, the music moving', async () => {
  const { page, errors } = await startPlaying(suite);
  await page.waitForFunction(() => window.lumenVessel.frames >= 100, { timeout: 10000, polling: 50 });
  await page.waitForFunction(() => window.lumenVessel.order >= 1, { timeout: 20000, polling: 100 });
  // Counted over the page's own second: a browser's driver may take a while to ask.
  const counts = () => page.evaluate(() => ({ ...window.lumenVessel, at: performance.now() }));
  const first = await counts();
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const later = await counts();
  const second = (later.at - first.at) / 1000;
  const [presented, drawn] = [(later.frames - first.frames) / second, (later.drawn - first.drawn) / second];
  // Presented on the demo's 10 ms clock, drawn at most once a frame of the display's 60 (WebKitGTK under Xvfb
  // paces its frames at some 66 a second).
  assert.ok(presented > 30, `${presented.toFixed(1)} frames presented a second`);
  assert.ok(drawn > 20 && drawn <= 70 && drawn < presented,
    `${drawn.toFixed(1)} of ${presented.toFixed(1)} frames a second drawn`);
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
  // The 1000 x 600 page (or the screen, where full screen takes it) shows the 4:3 picture between two black bars:
  // 800 x 600 between bars of 100. A browser busy going into full screen may show black for a moment (Firefox on
  // a loaded machine): the picture within two seconds.
  let shot = null;
  for (let tries = 0; tries < 10; tries++) {
    shot = decodePng(await page.screenshot());
    if (litPoints(shot).lit > litPoints(shot).sampled / 12) break;
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
  const bar = (shot.width - Math.round((shot.height * 4) / 3)) >> 1;
  const right = shot.width - bar;
  for (const [x, y] of [[5, 300], [bar - 5, 10], [right + 5, shot.height - 10], [shot.width - 5, 300]]) {
    assert.deepEqual(shot.at(x, y), [0, 0, 0], `bar at ${x},${y} of ${shot.width} x ${shot.height}`);
  }
  const { lit, sampled } = litPoints(shot);
  assert.ok(lit > sampled / 12, `${lit} of ${sampled} sampled points of the picture are lit`);
  // Shown at 1.25 times: the canvas holds the picture twice its size, pixels copied, and the browser smooths the
  // last step, so that no picture pixel is a screen pixel wider than its neighbour.
  const canvas = await page.$eval('#screen', (c) => [c.width, c.height, getComputedStyle(c).imageRendering]);
  assert.deepEqual(canvas, [1280, 960, 'auto']);
  assert.equal(await visible(page, 'end'), false);
  assert.deepEqual(errors, []);
  await page.close();
});

pageTest('the page links its info file, its own MIT licence and those of the software it carries', async () => {
  const { page } = await openPage(suite.browser, suite.server.url);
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

pageTest('with the fast module the demo ends by itself and offers to play again', async () => {
  const { page, errors } = await startPlaying(suite, '?module=fast', ' ');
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

pageTest('the warning shows while loading and beside the start, with the gentle choice, which is kept and dims the flashes', async () => {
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
      const { page, errors } = await openPage(suite.browser, `${site.url}?module=fast${query}`, watchCorner);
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
