// The music in each browser: heard where the browser has an audio output, and else, or when the sound never
// starts or stops (resume() that never settles, a context whose clock stands still), silent at the music's own
// pace, with one line saying so: never the opening moment frozen without a word.
import assert from 'node:assert/strict';
import { hook, openPage, pageSuite, pageTest, visible, waitForState } from './page_harness.mjs';

const suite = pageSuite();

// On the page and not hidden by its style.
const shown = (page, id) => page.$eval(`#${id}`, (element) => getComputedStyle(element).display !== 'none' &&
  element.getBoundingClientRect().width > 0);

pageTest('where the browser has an audio output the music is heard, and its position moves the scenes', async (t) => {
  const { page, errors } = await openPage(suite.browser, `${suite.server.url}?module=fast`);
  await waitForState(page, 'ready');
  assert.equal(await page.$eval('#play', (element) => element.textContent), 'Click or press a key to start');
  await page.click('#play');
  await page.waitForFunction(() => window.lumenVessel.order >= 1, { timeout: 10000, polling: 20 });
  if ((await hook(page)).soundLost) {
    t.skip('no audio output here: the page played without sound, as the other tests show');
    await page.close();
    return;
  }
  assert.equal(await page.evaluate(() => document.getElementById('sound-lost').hidden), true);
  await waitForState(page, 'ended', 30000);
  assert.equal((await hook(page)).soundLost, undefined, 'the sound went on to the end');
  assert.deepEqual(errors, []);
  await page.close();
});

// Sound that never comes: a context that stays suspended, its resume() never settling, as in a browser with no
// audio output (a browser that lets a page's sound start unasked runs its context at once: it is suspended here),
// and a context whose clock stands still. Both leave the context's frames unheard.
const brokenSounds = {
  'resume() never settles': () => {
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
      constructor(...args) {
        super(...args);
        this.suspend();
      }
    };
    window.AudioContext.prototype.resume = () => new Promise(() => {});
  },
  'the context\'s time never moves': () => {
    Object.defineProperty(BaseAudioContext.prototype, 'currentTime', { get: () => 0 });
  },
};

pageTest('a sound that never starts or stands still gives way to silent play, said in one line', async () => {
  for (const [what, breakSound] of Object.entries(brokenSounds)) {
    const { page, errors } = await openPage(suite.browser, `${suite.server.url}?module=fast`,
      (opened) => opened.evaluateOnNewDocument(breakSound));
    await waitForState(page, 'ready');
    await page.click('#play');
    const clicked = Date.now();
    await page.waitForFunction(() => window.lumenVessel.soundLost === true, { timeout: 5000, polling: 20 });
    const lost = Date.now() - clicked;
    assert.ok(lost < 3000, `${what}: silent after ${lost} ms`);
    assert.equal(await shown(page, 'sound-lost'), true, what);
    assert.equal(await page.$eval('#sound-lost', (element) => element.textContent),
      'no sound output: playing without sound');
    // The fast module's orders last 627 ms each: order 11, the end, some 6.9 s after the start, and the time
    // the sound was waited for.
    await waitForState(page, 'ended', 20000);
    const ended = Date.now() - clicked;
    assert.equal((await hook(page)).order, 11, what);
    assert.ok(ended > 6500 && ended < 6900 + lost + 2500, `${what}: ended ${ended} ms after the click`);
    // Watched again, it plays silent from the start.
    await page.click('#again');
    await waitForState(page, 'playing', 5000);
    await page.waitForFunction(() => window.lumenVessel.order >= 1, { timeout: 5000, polling: 20 });
    assert.deepEqual(errors, [], what);
    await page.close();
  }
});

pageTest('where the browser gives no sound it says why and plays without it, at the music\'s own pace', async () => {
  // The pace on the page's own clock: a driver's answers may come late on a busy machine.
  const setup = async (page) => {
    await page.evaluateOnNewDocument(() => delete window.AudioWorkletNode);
    await page.evaluateOnNewDocument(() => {
      window.lvTimes = {};
      const watch = setInterval(() => {
        const { state, order } = window.lumenVessel ?? {};
        if (state === 'playing') window.lvTimes.playing ??= performance.now();
        if (window.lvTimes.playing !== undefined && order >= 1) window.lvTimes.order1 ??= performance.now();
        if (window.lvTimes.playing !== undefined && state === 'ended') {
          window.lvTimes.ended = performance.now();
          clearInterval(watch);
        }
      }, 5);
    });
  };
  const { page, errors } = await openPage(suite.browser, `${suite.server.url}?module=fast`, setup);
  await waitForState(page, 'ready');
  assert.equal(await page.$eval('#play', (element) => element.textContent), 'Play without sound');
  assert.match(await page.$eval('#start-note', (element) => element.textContent), /no audio worklets/);
  await page.click('#play');
  await page.waitForFunction(() => window.lumenVessel.order >= 1, { timeout: 10000, polling: 20 });
  // A second's pause holds the silent music where it is, as it holds the heard one.
  await page.keyboard.press(' ');
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 2000, polling: 20 });
  const paused = await hook(page);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const later = await hook(page);
  assert.deepEqual([later.order, later.row], [paused.order, paused.row], 'the silent music stood still');
  await page.keyboard.press(' ');
  await waitForState(page, 'ended', 30000);
  const times = await page.evaluate(() => window.lvTimes);
  const firstOrder = Math.round(times.order1 - times.playing);
  const ended = Math.round(times.ended - times.playing);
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

