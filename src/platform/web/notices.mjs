// Writes the page of the licences that the browser build carries: the demo's own LICENSE first, then the other
// projects' from the texts they ship: chiptune3's LICENSE, the Debian copyright files of libopenmpt and
// Emscripten, and the notice at the head of the zlib.h that is compiled.
// Usage: node notices.mjs OUTPUT OWN_LICENSE CHIPTUNE3_LICENSE LIBOPENMPT_COPYRIGHT EMSCRIPTEN_COPYRIGHT ZLIB_H
import fs from 'node:fs';

const [output, ownLicense, chiptune3License, openmptCopyright, emscriptenCopyright, zlibHeader] =
  process.argv.slice(2);
if (!zlibHeader) {
  console.error('usage: node notices.mjs OUTPUT OWN_LICENSE CHIPTUNE3_LICENSE LIBOPENMPT_COPYRIGHT ' +
    'EMSCRIPTEN_COPYRIGHT ZLIB_H');
  process.exit(2);
}

function fail(text) {
  console.error(`notices: ${text}`);
  process.exit(1);
}

function read(file) {
  try {
    return fs.readFileSync(file, 'utf8');
  } catch (error) {
    return fail(`cannot read ${file}: ${error.message}`);
  }
}

// A licence's text in a Debian machine-readable copyright file: the paragraph whose first line is exactly
// `head` and that goes on with the text, indented (" ." for an empty line).
function licence(file, head) {
  const lines = read(file).split('\n');
  const at = lines.findIndex((line, i) => line === head && lines[i + 1]?.startsWith(' '));
  if (at < 0) fail(`no text of "${head}" in ${file}`);
  const text = [];
  for (const line of lines.slice(at + 1)) {
    if (!line.startsWith(' ')) break;
    text.push(line === ' .' ? '' : line.slice(1));
  }
  return text.join('\n');
}

// The Copyright field of the paragraph for every file ("Files: *", its pattern on the same line or the next).
function copyrightOfAll(file) {
  const text = read(file);
  const paragraph = text.split(/\n\s*\n/).find((p) => /^Files:\s*\*[ \t]*(\n|$)/.test(p));
  const match = paragraph?.match(/^Copyright:(.*(?:\n .*)*)/m);
  if (!match) fail(`no Copyright for "Files: *" in ${file}`);
  return match[1].split('\n').map((line) => line.trim()).filter(Boolean).join('\n');
}

const zlibNotice = read(zlibHeader).match(/^\/\* (zlib\.h[^]*?)\*\//)?.[1] ??
  fail(`no notice at the head of ${zlibHeader}`);

const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const sections = [
  ['lumen_vessel', 'The demo itself: its code, its generated pictures and its music, under the MIT licence.',
    read(ownLicense)],
  ['libopenmpt', 'libopenmpt.worklet.js: libopenmpt compiled to WebAssembly, which plays the music.',
    `Copyright:\n${copyrightOfAll(openmptCopyright)}\n\n${licence(openmptCopyright, 'License: BSD-3-clause')}`],
  ['chiptune3', 'libopenmpt.worklet.js is the build of libopenmpt in the npm package chiptune3.',
    read(chiptune3License)],
  ['Emscripten', 'lumen_vessel.js, lumen_vessel.wasm and lv-capture-wasm.js: the runtime of the Emscripten compiler ' +
    '(the C and C++ libraries it compiles in, from musl and LLVM, under permissive terms of their own that ' +
    'Emscripten\'s LICENSE lists).',
    `Copyright:\n${copyrightOfAll(emscriptenCopyright)}\n\n${licence(emscriptenCopyright, 'License: Expat')}`],
  ['zlib', 'lv-capture-wasm.js (the capture tool under Node; the page does not load it): zlib, for its PNG files.',
    zlibNotice],
];

const section = ([title, where, body]) =>
  `<h2>${title}</h2>\n<p>${escape(where)}</p>\n<pre>${escape(body.trim())}</pre>\n`;

const page = `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>lumen_vessel: licences</title>
<style>
body { margin: 2em; background: #000; color: #bbb; font: 15px/1.4 ui-monospace, monospace; }
pre { white-space: pre-wrap; font: inherit; color: #999; }
</style>
</head>
<body>
<h1>Licences of the browser build</h1>
<p>The code, the pictures and the music are lumen_vessel's own, under the MIT licence. The page and the
WebAssembly tools also carry other projects' software, under the terms that follow it.</p>
${sections.map(section).join('')}</body>
</html>
`;
fs.writeFileSync(output, page);
