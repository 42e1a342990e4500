'use strict';

require('./webContents');

const { BrowserWindow } = process.binding('ostrel_browser_window');

BrowserWindow.prototype.loadURL = function (url, options) {
  this.notifyReady();
  this.webContents.loadURL(url, options);
};

module.exports = BrowserWindow;
