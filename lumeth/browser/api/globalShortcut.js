'use strict';

module.exports = process.binding('ostrel_browser_global_shortcut').globalShortcut;
