// Prints the milliseconds that requiring the last argument takes.
'use strict';

const { app } = require('lumeth');

const start = performance.now();
require(process.argv.at(-1));
console.log(performance.now() - start);
app.exit(0);
