// The picture in each browser: drawn in the screen worker or on the page's thread, black bars beside it, and
// exactly the picture presented, each pixel a whole block of screen pixels.
import assert from 'node:assert/strict';
import {
  decodePng, hook, litPoints, noFullScreen, openPage, pageSuite, pageTest, waitForState,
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
    await page.evaluateOnNewDocument(() => {
      const post = Worker.prototype.postMessage;
      Worker.prototype.postMessage = function postAndKeep(message, ...rest) {
        if (message?.cmd === 'frame') window.lastFrame = new Uint8Array(message.buffer).slice();
        return post.call(this, message, ...rest);
      };
    });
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

