// The page as a player in headless Chromium: its keys and the controls over the picture at 1280 x 800 and on a
// phone's 390 x 844 with touch, the start screen on a phone held either way, ?t= links, the pause when the page
// is hidden, the screen kept awake, and the system's wish for less motion.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { hook, launch, openPage, serve, waitForState } from './page_harness.mjs';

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

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const DESK = { width: 1280, height: 800 };
const PHONE = { width: 390, height: 844, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
const PHONE_ON_ITS_SIDE = { width: 844, height: 390, hasTouch: true, isMobile: true, deviceScaleFactor: 2 };

// The page at a viewport, up to its start screen; warnings are kept beside the errors.
async function ready(viewport, query = '', setup = null, site = server) {
  const warnings = [];
  const { page, errors } = await openPage(chromium.browser, 'about:blank');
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
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 2000, polling: 20 });
  // The button gave the focus back: Space goes to the demo again.
  await page.keyboard.press('Space');
  await page.waitForFunction(() => !window.lumenVessel.paused, { timeout: 2000, polling: 20 });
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
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 2000, polling: 20 });
  await sleep(200);
  assert.equal((await hook(page)).state, 'playing', 'leaving full screen by F ends nothing');
  await page.keyboard.press('f');
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 2000, polling: 20 });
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
  await page.waitForFunction(() => window.wakeLog.length === 1, { timeout: 2000, polling: 20 });
  const other = await chromium.browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 2000, polling: 20 });
  const hidden = await hook(page);
  await page.bringToFront();
  await other.close();
  await sleep(1000);
  const back = await hook(page);
  assert.equal(back.paused, true, 'still paused when the page is back');
  assert.deepEqual([back.order, back.row], [hidden.order, hidden.row], 'the music stood still');
  assert.equal(await controlsShown(page), true, 'the controls wait for the viewer');
  await page.keyboard.press('Space');
  await page.waitForFunction(() => !window.lumenVessel.paused, { timeout: 2000, polling: 20 });
  await page.waitForFunction(() => window.wakeLog.length === 3, { timeout: 2000, polling: 20 });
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
    await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 2000, polling: 20 });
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
