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

// The bytes that begin an archive with this index, which the packer would not write; the files'
// bytes follow them.
function archiveHeader(index) {
  const text = Buffer.from(JSON.stringify(index));
  const record = Buffer.alloc(8 + Math.ceil(text.length / 4) * 4);
  record.writeUInt32LE(record.length - 4, 0);
  record.writeUInt32LE(text.length, 4);
  text.copy(record, 8);
  const size = Buffer.alloc(8);
  size.writeUInt32LE(4, 0);
  size.writeUInt32LE(record.length, 4);
  return Buffer.concat([size, record]);
}

module.exports = { archiveHeader, pack };
