'use strict';

// The engine keeps input from a page until it has painted, which comes after it has loaded.
require('lumeth').app.commandLine.appendSwitch('allow-pre-commit-input');

const { file, index, input } = JSON.parse(process.env.HALVEK_TEST);
require(file);
require('../harness').runApp(index, input);
