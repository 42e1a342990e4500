// require('lumeth'): every file in api/ under its own name, loaded on first use.
'use strict';

const fs = require('fs');
const path = require('path');

const folder = path.join(__dirname, 'api');
for (const file of fs.readdirSync(folder)) {
  Object.defineProperty(exports, path.basename(file, '.js'), {
    enumerable: true,
    get: () => require(path.join(folder, file)),
  });
}
