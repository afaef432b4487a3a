// lv-capture under Node: `node lv-capture.js OPTIONS`. The WebAssembly capture (lv-capture-wasm.js) runs on a
// worker thread, since Node hands a signal to JavaScript only between turns of its event loop, and the capture
// takes none until it ends. This thread takes SIGINT, SIGTERM and SIGHUP and notes the first in a word the two
// share, which the capture reads at every frame: it stops there as the native one does, removes what it wrote,
// says so in one line and ends with 128 plus the signal's number, which becomes this process's status.
'use strict';
const path = require('node:path');
const { Worker } = require('node:worker_threads');

// [0]: the first stop signal's number; [1]: the answer to the worker's change of folder, 0 while asked.
const shared = new Int32Array(new SharedArrayBuffer(8));

// A worker can't change the process's folder, which the capture does to read its data: it asks this thread,
// and waits for the answer.
const inWorker = `
  const { workerData, parentPort } = require('node:worker_threads');
  process.chdir = (folder) => {
    Atomics.store(workerData.shared, 1, 0);
    parentPort.postMessage({ chdir: String(folder) });
    Atomics.wait(workerData.shared, 1, 0);
    if (Atomics.load(workerData.shared, 1) !== 1) {
      const error = new Error('chdir ' + folder + ': ' + workerData.failures[Atomics.load(workerData.shared, 1)]);
      error.code = workerData.failures[Atomics.load(workerData.shared, 1)];
      throw error;
    }
  };
  require(workerData.program);
`;
const failures = ['', '', 'ENOENT', 'ENOTDIR', 'EACCES', 'EIO'];
const worker = new Worker(inWorker, {
  eval: true,
  argv: process.argv.slice(2),
  workerData: { shared, failures, program: path.join(__dirname, 'lv-capture-wasm.js') },
});
worker.on('message', ({ chdir }) => {
  let answer = 1;
  try {
    process.chdir(chdir);
  } catch (error) {
    answer = failures.indexOf(error.code) >= 2 ? failures.indexOf(error.code) : failures.length - 1;
  }
  Atomics.store(shared, 1, answer);
  Atomics.notify(shared, 1);
});
for (const [name, number] of [['SIGINT', 2], ['SIGTERM', 15], ['SIGHUP', 1]]) {
  process.on(name, () => Atomics.compareExchange(shared, 0, 0, number));
}
worker.on('error', (error) => {
  process.stderr.write(`lv-capture: ${error.message}\n`);
  process.exitCode = 1;
});
worker.on('exit', (status) => {
  process.exitCode = process.exitCode || status;
});
