'use strict';

module.exports = process.binding('ostrel_browser_auto_updater').autoUpdater;
