// Writes the service worker for one build: the list of its files and a version made from their
// contents, so that any change to any of them is a new version.
//   node make-sw.js TEMPLATE OUT_DIR FILE...   (FILE relative to OUT_DIR)
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const [template, outDir, ...files] = process.argv.slice(2);
if (!template || !outDir || files.length === 0) {
  console.error('usage: make-sw.js TEMPLATE OUT_DIR FILE...');
  process.exit(2);
}
const hash = crypto.createHash('sha256');
for (const f of [...files].sort()) {
  hash.update(f + '\0');
  hash.update(fs.readFileSync(path.join(outDir, f)));
}
const version = hash.digest('hex').slice(0, 16);
// The page's own address ("./") is what a visit asks for.
const list = JSON.stringify(['./', ...files], null, 2);
const text = fs.readFileSync(template, 'utf8').replace('@VERSION@', version).replace('@FILES@', list);
fs.writeFileSync(path.join(outDir, 'sw.js'), text);
console.log('service worker version ' + version + ', ' + files.length + ' files');
