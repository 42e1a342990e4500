'use strict';

const { execFileSync } = require('child_process');
const path = require('path');
const { scratch } = require('./harness');

// Packs a folder with tools/pack and answers the archive's path.
function pack(folder, { out = path.join(scratch(), 'app.asar'), unpack = [] } = {}) {
  const options = unpack.flatMap((pattern) => ['--unpack', pattern]);
  execFileSync('node', [path.join(__dirname, '../../../tools/pack'), folder, out, ...options], { stdio: 'pipe' });
  return out;
}

module.exports = { pack };
