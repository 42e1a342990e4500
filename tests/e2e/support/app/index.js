'use strict';

const { file, index, input } = JSON.parse(process.env.HALVEK_TEST);
require(file);
require('../harness').runApp(index, input);
