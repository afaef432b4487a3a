// The wasm lv-capture against the native one: the same frames, byte for byte, and the same command line.
// LV_NATIVE_BUILD and LV_WEB_BUILD name the two build folders.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const native = path.join(process.env.LV_NATIVE_BUILD, 'bin', 'lv-capture');
const wasm = path.join(process.env.LV_WEB_BUILD, 'bin', 'lv-capture.js');
const data = path.join(process.env.LV_NATIVE_BUILD, 'data');

function capture(program, args) {
  const [command, first] = program === wasm ? [process.execPath, [wasm]] : [native, []];
  return spawnSync(command, [...first, ...args], { encoding: 'utf8' });
}

function scratch(t) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lv-web-capture-'));
  t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
  return folder;
}

// Runs of frames 20 ms apart, the row moving every third frame: the wipe that ends at order 0 row 56 and the
// one after it, the flash from order 3 row 44, the dissolve from order 4 row 16, and the finale.
function positionLog() {
  const runs = [[0, 50, 30], [3, 42, 18], [4, 14, 18], [10, 0, 30]];
  const lines = [];
  let ms = 0;
  for (const [order, row, frames] of runs) {
    for (let i = 0; i < frames; i++, ms += 20) {
      const at = row + Math.floor(i / 3);
      lines.push(`${ms} ${order + Math.floor(at / 64)} ${at % 64}`);
    }
  }
  return lines.join('\n') + '\n';
}

function assertSameFolders(a, b) {
  const names = fs.readdirSync(a).sort();
  assert.deepEqual(fs.readdirSync(b).sort(), names);
  for (const name of names) {
    assert.ok(fs.readFileSync(path.join(a, name)).equals(fs.readFileSync(path.join(b, name))), `${name} differs`);
  }
  return names;
}

test('a position log replays to the same PNG files as the native capture', (t) => {
  const folder = scratch(t);
  const log = path.join(folder, 'positions.txt');
  fs.writeFileSync(log, positionLog());
  const outputs = {};
  for (const program of [native, wasm]) {
    const out = path.join(folder, program === wasm ? 'wasm' : 'native');
    const run = capture(program, ['--data', data, '--positions', log, '--png', out]);
    assert.equal(run.status, 0, run.stderr);
    outputs[program] = out;
  }
  const names = assertSameFolders(outputs[native], outputs[wasm]);
  assert.equal(names.length, 96);
  // Not one picture over and over: the log moves through four different scenes.
  const distinct = new Set(names.map((name) => fs.readFileSync(path.join(outputs[wasm], name)).toString('base64')));
  assert.ok(distinct.size > 60, `${distinct.size} distinct frames`);
});

test('the module-driven capture renders the music in lock-step to the same frames', (t) => {
  const folder = scratch(t);
  const outputs = {};
  for (const program of [native, wasm]) {
    const out = path.join(folder, program === wasm ? 'wasm' : 'native');
    const run = capture(program, ['--data', data, '--fps', '25', '--frames', '120', '--png', out]);
    assert.equal(run.status, 0, run.stderr);
    outputs[program] = out;
  }
  assert.equal(assertSameFolders(outputs[native], outputs[wasm]).length, 120);
});

test('the command line answers as the native one does', (t) => {
  const folder = scratch(t);
  const cases = [
    { args: ['--help'], status: 0 },
    { args: ['--fps', '0'], status: 2 },
    { args: ['--bogus'], status: 2 },
    { args: ['--data', path.join(folder, 'nowhere'), '--frames', '1'], status: 1 },
    { args: ['--data', data, '--positions', path.join(folder, 'missing.txt')], status: 1 },
  ];
  for (const { args, status } of cases) {
    const ours = capture(wasm, args);
    const theirs = capture(native, args);
    assert.equal(ours.status, status, `${args.join(' ')}: ${ours.stderr}`);
    assert.equal(ours.stdout, theirs.stdout, args.join(' '));
    assert.equal(ours.stderr, theirs.stderr, args.join(' '));
  }
});

test('--video says that it needs the native capture, and leaves nothing behind', (t) => {
  const folder = scratch(t);
  const video = path.join(folder, 'demo.mp4');
  const run = capture(wasm, ['--data', data, '--frames', '5', '--video', video]);
  assert.equal(run.status, 1);
  assert.equal(run.stderr, `lv-capture: ${video}: --video needs the native lv-capture: this build can't start ffmpeg\n`);
  assert.deepEqual(fs.readdirSync(folder), []);
});

// Under Node as natively: a stop signal ends the capture at its next frame, what it wrote removed, one line, and
// 128 plus the signal's number.
test('SIGINT, SIGTERM and SIGHUP stop the capture, which removes what it wrote', async (t) => {
  for (const [name, number] of [['SIGINT', 2], ['SIGTERM', 15], ['SIGHUP', 1]]) {
    const folder = scratch(t);
    const frames = path.join(folder, 'frames');
    const run = spawn(process.execPath, [wasm, '--data', data, '--png', frames, '--wav', path.join(folder, 'music.wav')]);
    let stderr = '';
    run.stderr.on('data', (chunk) => { stderr += chunk; });
    const ended = new Promise((resolve) => run.on('exit', (status, signal) => resolve({ status, signal })));
    const deadline = Date.now() + 60000;
    while (!fs.existsSync(path.join(frames, 'frame-000005.png')) && Date.now() < deadline) {
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    assert.ok(fs.existsSync(path.join(frames, 'frame-000005.png')), `${name}: no frames written: ${stderr}`);
    run.kill(name);
    const { status, signal } = await ended;
    assert.equal(signal, null, `${name}: ended by the signal itself: ${stderr}`);
    assert.equal(status, 128 + number, `${name}: ${stderr}`);
    assert.match(stderr, new RegExp(`^lv-capture: interrupted by ${name}: removed \\d+ frames in ${frames} and the ` +
      `unfinished new ${path.join(folder, 'music.wav')}\n$`));
    assert.deepEqual(fs.readdirSync(folder), [], name);
  }
});
