// Every character the interface may draw in any language: those of the language files' words and
// of the dialogues' lines (each language's own too), written to one file for the font subset.
//   node characters.js OUT_FILE JSON_FILE...
'use strict';
const fs = require('fs');

const [out, ...files] = process.argv.slice(2);
const seen = new Set();
const visit = (v) => {
  if (typeof v === 'string') for (const c of v) seen.add(c);
  else if (Array.isArray(v)) v.forEach(visit);
  else if (v && typeof v === 'object') Object.values(v).forEach(visit);
};
for (const f of files) visit(JSON.parse(fs.readFileSync(f, 'utf8')));
const text = [...seen].filter((c) => c.codePointAt(0) >= 0x20).sort().join('');
fs.writeFileSync(out, text);
