// The picture in each browser: drawn in the screen worker or on the page's thread, black bars beside it, and
// exactly the picture presented, each pixel a whole block of screen pixels.
import assert from 'node:assert/strict';
import {
  decodePng, doubledDifference, handedFrame, hook, keepHandedFrames, litPoints, noFullScreen, openPage, pageSuite,
  pageTest, waitForState,
} from './page_harness.mjs';

const suite = pageSuite();

pageTest('where the canvas can\'t go to a worker the page draws every picture itself', async () => {
  const noOffscreen = (page) => page.evaluateOnNewDocument(() => {
    delete HTMLCanvasElement.prototype.transferControlToOffscreen;
  });
  const { page, errors } = await openPage(suite.browser, suite.server.url, noOffscreen);
  await waitForState(page, 'ready');
  await page.click('#play');
  await page.waitForFunction(() => window.lumenVessel.frames >= 100, { timeout: 10000, polling: 50 });
  const { frames, drawn } = await hook(page);
  assert.equal(drawn, frames);
  const shot = decodePng(await page.screenshot());
  const { lit, sampled } = litPoints(shot);
  assert.ok(lit > sampled / 12, `${lit} of ${sampled} sampled points of the picture are lit`);
  assert.deepEqual(errors, []);
  await page.close();
});

pageTest('the screen shows exactly the picture last presented, each pixel a 2 x 2 block at twice the size', async () => {
  // In the window as it is: full screen would show the picture at the screen's size instead.
  const keepLast = async (page) => {
    await page.evaluateOnNewDocument(noFullScreen);
    await page.evaluateOnNewDocument(keepHandedFrames);
  };
  const { page, errors } = await openPage(suite.browser, suite.server.url, keepLast);
  await page.setViewport({ width: 1280, height: 960 });
  await waitForState(page, 'ready');
  await page.click('#play');
  // Order 0 row 24: the landscape and the first logo over it.
  await page.waitForFunction(() => window.lumenVessel.row >= 24, { timeout: 20000, polling: 20 });
  await page.keyboard.press(' ');
  await page.waitForFunction(() => window.lumenVessel.paused, { timeout: 2000, polling: 20 });
  // The line that says the sound was lost is no part of the picture.
  await page.evaluate(() => {
    document.getElementById('sound-lost').hidden = true;
  });
  await new Promise((resolve) => setTimeout(resolve, 300));
  const shot = decodePng(await page.screenshot());
  const { differ, lit } = doubledDifference(shot, await handedFrame(page), [[0, 0], [1, 1]]);
  assert.ok(lit > 100000, `only ${lit} pixels of the paused picture are lit`);
  assert.equal(differ, 0, `${differ} screen pixels differ from the picture`);
  assert.deepEqual(errors, []);
  await page.close();
});

