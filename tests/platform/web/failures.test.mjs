// What the page says when it cannot start, in each browser: a reason on the end screen and no start, or, where
// its scripts never run, a line in the loading panel; and the servers that name WebAssembly wrongly or send the
// files precompressed.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { hook, onlyIn, openPage, pageSuite, pageTest, serve, visible, waitForState, www } from './page_harness.mjs';

const suite = pageSuite();

pageTest('a server that does not know the content type of WebAssembly serves a page that starts', async () => {
  const site = await serve({ types: { '.wasm': 'application/octet-stream' } });
  const { page, errors } = await openPage(suite.browser, site.url);
  try {
    await waitForState(page, 'ready');
    await page.click('#play');
    await page.waitForFunction(() => window.lumenVessel.frames >= 20, { timeout: 10000, polling: 50 });
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
    site.close();
  }
});

pageTest('a server that sends the precompressed files as they are serves a page that starts', async () => {
  const site = await serve({ precompressed: true });
  const { page, errors } = await openPage(suite.browser, site.url);
  try {
    await waitForState(page, 'ready');
    await page.click('#play');
    await page.waitForFunction(() => window.lumenVessel.frames >= 20, { timeout: 10000, polling: 50 });
    const plain = site.log.filter((entry) => entry.encoding === 'identity').map((entry) => entry.name);
    assert.deepEqual(plain, [], 'sent as they are, not compressed');
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
    site.close();
  }
});

// A download watchdog asked for longer than a browser's timer holds (2^31 - 1 ms) is held to that, not fired at
// once: the page loads.
pageTest('a stall longer than a timer holds lets the page load', async () => {
  for (const query of ['?stall=3000000', '?stall=Infinity', '?stall=1e300']) {
    const { page, errors } = await openPage(suite.browser, `${suite.server.url}${query}&module=fast`);
    await waitForState(page, 'ready');
    assert.equal((await hook(page)).error ?? null, null, query);
    assert.deepEqual(errors, [], query);
    await page.close();
  }
});

// What a page that cannot start shows: a reason on the end screen and no start, or, where its scripts never run,
// a line in the loading panel.
pageTest('when the page cannot start it says why', async () => {
  const archive = fs.readFileSync(path.join(www, 'lv.dat'));
  const cases = [
    { missing: ['/lv.dat'], error: /cannot fetch lv\.dat: 404/ },
    { query: '?module=fast', missing: ['/fast/lv.xm'], error: /cannot fetch fast\/lv\.xm: 404/ },
    { replaced: { '/lv.dat': Buffer.alloc(0) }, error: /^lv\.dat is empty: the server sent no bytes of it$/ },
    { replaced: { '/lv.xm': Buffer.from('<!DOCTYPE html>\n<html><body>Not here</body></html>\n') },
      error: /^lv\.xm is a web page, not the demo's file: the server answered with HTML in its place$/ },
    { replaced: { '/lv.dat': archive.subarray(0, archive.length >> 1) },
      error: /^lv\.dat is not the demo's archive, or a damaged one: the demo could not load \d+ of its entries \(/,
      click: true },
    { missing: ['/libopenmpt.worklet.js'], error: /^cannot fetch libopenmpt\.worklet\.js: 404/ },
    { missing: ['/libopenmpt.wasm'], error: /^cannot fetch libopenmpt\.wasm: 404/ },
    { replaced: { '/libopenmpt.wasm': Buffer.from('not WebAssembly') }, error: /^libopenmpt\.wasm would not load: / },
    { missing: ['/lv-screen.js'], error: /^cannot fetch lv-screen\.js: 404/ },
    { query: '?stall=1', stalled: ['/lv.dat'], error: /^the download of lv\.dat stalled: nothing came for 1 s/ },
    { missing: ['/lumen_vessel.js'], loading: 'A script of the page is missing' },
  ];
  for (const { query = '', missing = [], replaced = {}, stalled = [], click, error, loading } of cases) {
    const site = await serve({ missing, replaced, stalled });
    const { page } = await openPage(suite.browser, site.url + query);
    const what = `${[...missing, ...Object.keys(replaced), ...stalled].join(' ')} ${query}`;
    try {
      if (click) {
        // A damaged archive shows once the program reads it.
        await waitForState(page, 'ready');
        await page.click('#play');
      }
      if (error) {
        await waitForState(page, 'ended');
        assert.match((await hook(page)).error, error, what);
        assert.match(await page.$eval('#end-text', (element) => element.textContent), error, what);
        assert.equal(await visible(page, 'start'), false, what);
        assert.equal(await visible(page, 'again'), false, what);
      } else {
        await page.waitForFunction((text) => document.getElementById('loading').innerText.includes(text),
          { timeout: 10000, polling: 50 }, loading);
      }
    } finally {
      await page.close();
      site.close();
    }
  }
});

// The page's libopenmpt script with its render made to trap in the first `traps` calls on the page's thread, as
// WebKit's wasm engine now and then makes it do (bench/README.md, "WebKitGTK"); the worklet's is left alone.
function trappingLibopenmpt(traps) {
  const script = fs.readFileSync(path.join(www, 'libopenmpt.worklet.js'), 'utf8');
  const end = /export default libopenmpt;\s*$/;
  assert.match(script, end);
  return Buffer.from(script.replace(end, `
let traps = ${traps};
export default async function trapping(options) {
  const lib = await libopenmpt(options);
  if (typeof window === 'undefined') return lib;
  const render = lib._openmpt_module_read_interleaved_stereo;
  lib._openmpt_module_read_interleaved_stereo = (...args) => {
    if (traps > 0) {
      traps -= 1;
      // As libopenmpt's own abort does: its last words printed, then the trap.
      (options.printErr ?? console.error)('Aborted(Out of bounds memory access)');
      throw new WebAssembly.RuntimeError('Out of bounds memory access');
    }
    return render(...args);
  };
  return lib;
}
`));
}

// Two traps in a row leave the third reading to succeed; one that never stops is said, not waited on.
pageTest('a libopenmpt that traps reading the rows is made anew, and one that always does is said', async () => {
  for (const traps of [2, Infinity]) {
    const site = await serve({ replaced: { '/libopenmpt.worklet.js': trappingLibopenmpt(traps) } });
    const { page, errors } = await openPage(suite.browser, site.url);
    try {
      if (traps === Infinity) {
        await waitForState(page, 'ended');
        assert.match((await hook(page)).error, /^Out of bounds memory access$/);
        assert.equal(await visible(page, 'start'), false);
      } else {
        await waitForState(page, 'ready');
        await page.click('#play');
        await page.waitForFunction(() => window.lumenVessel.frames >= 20, { timeout: 10000, polling: 50 });
        assert.equal((await hook(page)).error ?? null, null);
        assert.deepEqual(errors, []);
      }
    } finally {
      await page.close();
      site.close();
    }
  }
});

pageTest('with JavaScript off the loading panel says to turn it on', {
  skip: onlyIn(['chromium'], 'only Chromium\'s DevTools protocol turns JavaScript off for one page'),
}, async () => {
  const { page } = await openPage(suite.browser, suite.server.url, (opened) => opened.setJavaScriptEnabled(false));
  await page.waitForFunction(() => document.getElementById('loading').innerText.includes('turn JavaScript on'),
    { timeout: 10000, polling: 50 });
  await page.close();
});
