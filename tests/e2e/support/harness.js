// See tests/README.md.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');

// A folder that goes when the test file, or the run of the runtime that made it, is over.
const scratch = () => fs.mkdtempSync(path.join(scratchRoot(), 't'));

let root;
function scratchRoot() {
  if (process.type === 'browser') return os.tmpdir();
  if (!root) {
    root = fs.mkdtempSync(path.join(os.tmpdir(), 'halvek-'));
    process.on('exit', () => fs.rmSync(root, { recursive: true, force: true, maxRetries: 5 }));
  }
  return root;
}

// Writes { 'relative/path': contents } into a new scratch folder and answers that folder.
function writeFiles(files) {
  const folder = scratch();
  for (const [name, contents] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(folder, name)), { recursive: true });
    fs.writeFileSync(path.join(folder, name), contents);
  }
  return folder;
}

const buildFolder = process.env.HALVEK_BUILD ?? path.resolve(__dirname, '../../../build');

module.exports = {
  buildFolder,
  outFolder: path.join(buildFolder, 'out'),
  scratch,
  writeFiles,
};
Object.assign(module.exports, require(process.type === 'browser' ? './inside' : './outside'));
