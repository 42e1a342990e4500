// For tests of windows, inside the runtime.
'use strict';

const { once } = require('events');

// A window that has finished loading `html`.
async function openWindow(options, html = '') {
  const window = new (require('lumeth').BrowserWindow)(options);
  window.loadURL(`data:text/html,${encodeURIComponent(html)}`);
  await once(window.webContents, 'did-finish-load');
  return window;
}

// Appends the name of each of these events to `log` as it comes, and answers `log`.
function record(emitter, names, log = [], prefix = '') {
  for (const name of names) emitter.on(name, () => log.push(prefix + name));
  return log;
}

module.exports = { openWindow, record };
