// require('lumeth'): the files in api/ under their own names, each loaded on first use. They belong to
// the main thread; Node's worker threads learn only that.
'use strict';

const { isMainThread } = require('worker_threads');

const NAMES = [
  'app', 'autoUpdater', 'BrowserWindow', 'clipboard', 'componentUpdater', 'contentTracing',
  'crashReporter', 'desktopCapturer', 'dialog', 'DownloadItem', 'globalShortcut', 'importer', 'ipc',
  'Menu', 'nativeImage', 'powerMonitor', 'powerSaveBlocker', 'protocol', 'screen', 'session',
  'shell', 'systemPreferences', 'Tray', 'v8Util', 'webContents',
];

function onMainThreadOnly(name) {
  throw new Error(`lumeth.${name} is available on the main thread only`);
}

for (const name of NAMES) {
  let loaded;
  const get = isMainThread ? () => (loaded ??= require(`./api/${name}.js`)) : () => onMainThreadOnly(name);
  Object.defineProperty(exports, name, { enumerable: true, get });
}
