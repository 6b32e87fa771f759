// Runs the node build of the rodaz command and prints, last, how large its wasm heap grew (the
// heap only grows, so its size at the end is its peak).
//   node --no-experimental-fetch node-heap.js build/web/node/rodaz.js autoplay
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const js = path.resolve(process.argv[2]);
// Opened before the program runs: at its exit it closes the descriptors it was given.
const report = fs.openSync('/dev/stdout', 'w');
global.Module = {
  arguments: process.argv.slice(3),
  onExit: () => fs.writeSync(report, `wasm heap ${global.wasmMemory.buffer.byteLength} bytes\n`),
};
global.require = require;
global.__dirname = path.dirname(js);
global.__filename = js;
// In this context, so that the program's own globals (its memory among them) are readable here.
vm.runInThisContext(fs.readFileSync(js, 'utf8'), { filename: js });
