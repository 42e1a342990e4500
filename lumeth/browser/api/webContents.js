'use strict';

const binding = process.binding('ostrel_browser_web_contents');

Object.assign(binding.WebContents.prototype, {
  loadURL(url, options = {}) {
    this._loadURL(url, options);
  },
  reload(ignoreCache = false) {
    this._reload(ignoreCache);
  },
});

module.exports = binding;
