// Runs the node build of the rodaz command and writes to REPORT how large its wasm heap grew
// (the heap only grows, so its size at the end is its peak).
//   node --no-experimental-fetch node-heap.js REPORT build/web/node/rodaz.js autoplay
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const report = process.argv[2];
const js = path.resolve(process.argv[3]);
// A file of its own: at its exit the program closes the standard descriptors it was given.
global.Module = {
  arguments: process.argv.slice(4),
  onExit: () => fs.writeFileSync(report, `wasm heap ${global.wasmMemory.buffer.byteLength} bytes\n`),
};
global.require = require;
global.__dirname = path.dirname(js);
global.__filename = js;
// In this context, so that the program's own globals (its memory among them) are readable here.
vm.runInThisContext(fs.readFileSync(js, 'utf8'), { filename: js });
