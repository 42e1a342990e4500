'use strict';

module.exports = process.binding('ostrel_browser_importer').importer;
