'use strict';

module.exports = process.binding('ostrel_browser_power_save_blocker').powerSaveBlocker;
