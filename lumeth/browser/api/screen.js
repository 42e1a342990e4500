'use strict';

module.exports = process.binding('ostrel_common_screen').screen;
