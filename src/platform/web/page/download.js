// The page's downloads: the files with a watchdog over each, what a server sends in place of a file said as such,
// and the program compiled as it arrives where the server allows.
import { STALL_MS } from './options.js';

export async function fetchFile(url, options = {}) {
  let response;
  try {
    response = await fetch(url, options);
  } catch {
    if (options.signal?.aborted) throw options.signal.reason;
    throw new Error(`cannot fetch ${url}: the server does not answer`);
  }
  if (!response.ok) throw new Error(`cannot fetch ${url}: ${response.status} ${response.statusText}`);
  return response;
}

// A script that would not load says only that something in it failed: each is fetched to name the one that
// is missing, else the first is named with the browser's words.
export async function whichScriptFailed(urls, error) {
  for (const url of urls) {
    try {
      await fetchFile(url);
    } catch (missing) {
      return missing;
    }
  }
  return new Error(`${urls[0]} would not load: ${error.message}`);
}

// A watchdog over one download: started again by every chunk, it aborts the download that stops coming.
function stallWatch(url) {
  const controller = new AbortController();
  let timer = 0;
  const watch = {
    signal: controller.signal,
    kick() {
      clearTimeout(timer);
      timer = setTimeout(() => controller.abort(new Error(
        `the download of ${url} stalled: nothing came for ${STALL_MS / 1000} s (a slow link may need ?stall=120)`)),
      STALL_MS);
    },
    stop: () => clearTimeout(timer),
  };
  watch.kick();
  return watch;
}

// What a server sends in place of a missing file is often a web page: said as such, and so is an empty file.
function checkData(url, bytes) {
  if (bytes.length === 0) throw new Error(`${url} is empty: the server sent no bytes of it`);
  const start = new TextDecoder().decode(bytes.subarray(0, 256)).trimStart().toLowerCase();
  if (start.startsWith('<!doctype html') || start.startsWith('<html')) {
    throw new Error(`${url} is a web page, not the demo's file: the server answered with HTML in its place`);
  }
}

// The files, their bytes counted together: progress(done, total) after every chunk. A file sent compressed has
// the length of its compressed form, so then the total is 0, unknown.
export async function fetchAll(urls, progress) {
  const watches = urls.map(stallWatch);
  const responses = await Promise.all(urls.map((url, i) => fetchFile(url, { signal: watches[i].signal })));
  const lengths = responses.map((response) => (response.headers.get('Content-Encoding') ? 0
    : Number(response.headers.get('Content-Length'))));
  const total = lengths.every((length) => length > 0) ? lengths.reduce((sum, length) => sum + length, 0) : 0;
  let done = 0;
  return Promise.all(responses.map(async (response, i) => {
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      watches[i].kick();
      let read;
      try {
        read = await reader.read();
      } catch (error) {
        throw watches[i].signal.aborted ? watches[i].signal.reason : error;
      }
      const { done: finished, value } = read;
      if (finished) break;
      chunks.push(value);
      done += value.length;
      progress(done, total);
    }
    watches[i].stop();
    const bytes = new Uint8Array(chunks.reduce((sum, c) => sum + c.length, 0));
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    checkData(urls[i], bytes);
    return bytes;
  }));
}

// Streaming needs the server to call the file application/wasm; any other server's bytes are compiled whole.
export async function compileProgram() {
  const response = await fetchFile('lumen_vessel.wasm');
  if (response.headers.get('Content-Type')?.startsWith('application/wasm')) {
    return WebAssembly.compileStreaming(response);
  }
  return WebAssembly.compile(await response.arrayBuffer());
}
