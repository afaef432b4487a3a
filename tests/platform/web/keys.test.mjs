// The keys while the demo plays, in each browser: Space pauses the picture and the music together, Escape, Alt
// and F10 end it at once as on the desktop, and so does leaving full screen; the other keys end nothing, and only
// a user's gesture starts it.
import assert from 'node:assert/strict';
import { hook, onlyIn, openPage, pageSuite, pageTest, startPlaying, visible, waitForState } from './page_harness.mjs';

const suite = pageSuite();

pageTest('Space pauses the picture and the music together, and Space again goes on to the end in step', async () => {
  const { page, errors } = await startPlaying(suite, '?module=fast');
  await page.waitForFunction(() => window.lumenVessel.order >= 1, { timeout: 10000, polling: 20 });
  await page.keyboard.press(' ');
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 2000, polling: 20 });
  await new Promise((resolve) => setTimeout(resolve, 200)); // the sound's last buffer
  const paused = await hook(page);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const later = await hook(page);
  assert.deepEqual([later.order, later.row], [paused.order, paused.row], 'the music stood still');
  assert.ok(later.frames > paused.frames, 'frames went on being drawn');
  assert.equal(later.state, 'playing');
  await page.keyboard.press(' ');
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

async function endsAtOnce(press, what) {
  const { page, errors } = await startPlaying(suite);
  await page.waitForFunction(() => window.lumenVessel.frames >= 20 && document.fullscreenElement !== null,
    { timeout: 5000, polling: 50 });
  await press(page);
  await waitForState(page, 'ended', 2000).catch((error) => assert.fail(`${what}: ${error.message}`));
  const frames = (await hook(page)).frames;
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.equal((await hook(page)).frames, frames, `${what}: no frame after the end`);
  assert.equal(await visible(page, 'end'), true);
  assert.equal(await page.evaluate(() => document.fullscreenElement), null, `${what}: full screen left`);
  assert.deepEqual(errors, []);
  await page.close();
}

const endKeys = {
  Escape: (page) => page.keyboard.press('Escape'),
  Alt: (page) => page.keyboard.press('Alt'),
  AltRight: (page) => page.keyboard.press('AltRight'),
  F10: (page) => page.keyboard.press('F10'),
  'full screen': leaveFullScreen,
};

pageTest('Escape ends the demo at once, and so do Alt alone, F10 and leaving full screen', async () => {
  for (const [key, press] of Object.entries(endKeys)) await endsAtOnce(press, key);
});

const altKeys = { 'Alt+X': ['x', 'KeyX'], 'Alt+Tab': ['Tab', 'Tab'], 'Alt+F4': ['F4', 'F4'] };

pageTest('Alt with any key ends the demo at once', {
  skip: onlyIn(['chromium'], 'only Chromium\'s DevTools protocol sends a key with Alt held and no keydown of Alt'),
}, async () => {
  for (const [key, [name, code]] of Object.entries(altKeys)) {
    await endsAtOnce((page) => pressWithAlt(page, name, code), key);
  }
});

pageTest('keys that end nothing on the desktop end nothing on the page', async () => {
  const { page } = await startPlaying(suite);
  await page.waitForFunction(() => window.lumenVessel.frames >= 20, { timeout: 5000, polling: 50 });
  for (const key of ['a', ' ', 'Enter', 'Shift', 'Control', 'F4']) await page.keyboard.press(key);
  const frames = (await hook(page)).frames;
  await page.waitForFunction((seen) => window.lumenVessel.frames > seen + 20, { timeout: 5000, polling: 50 }, frames);
  assert.equal((await hook(page)).state, 'playing');
  await page.close();
});

pageTest('keys that are no gesture, or that belong to the browser, do not start the demo', async () => {
  const { page } = await openPage(suite.browser, suite.server.url);
  await waitForState(page, 'ready');
  for (const key of ['Escape', 'Shift', 'F5', 'Tab']) await page.keyboard.press(key);
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal((await hook(page)).state, 'ready');
  await page.close();
});
