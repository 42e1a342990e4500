'use strict';

const binding = process.binding('ostrel_browser_web_contents');
const messages = require('../messages');

Object.assign(binding.WebContents.prototype, {
  _init() {
    messages.listenTo(this);
  },
  loadURL(url, options = {}) {
    this._loadURL(url, options);
  },
  reload(ignoreCache = false) {
    this._reload(ignoreCache);
  },
  send(channel, ...args) {
    return this._send(false, channel, args);
  },
  sendShared(channel, block) {
    return this._sendShared(channel, block);
  },
});

module.exports = binding;
