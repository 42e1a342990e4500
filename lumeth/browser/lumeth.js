// Makes require('lumeth'): the files in api/ under their own names, each loaded on first use. They
// belong to the main thread; Node's worker threads learn only that. The archive's start script tells
// which thread asks, as `worker_threads` would load Node's streams on every start.
'use strict';

const NAMES = [
  'app', 'autoUpdater', 'BrowserWindow', 'clipboard', 'componentUpdater', 'contentTracing',
  'crashReporter', 'desktopCapturer', 'dialog', 'DownloadItem', 'globalShortcut', 'importer', 'ipc',
  'Menu', 'nativeImage', 'powerMonitor', 'powerSaveBlocker', 'protocol', 'screen', 'session',
  'shell', 'systemPreferences', 'Tray', 'v8Util', 'webContents',
];

function onMainThreadOnly(name) {
  throw new Error(`lumeth.${name} is available on the main thread only`);
}

module.exports = (isMainThread) => {
  const lumeth = {};
  for (const name of NAMES) {
    let loaded;
    const get = isMainThread ? () => (loaded ??= require(`./api/${name}.js`)) : () => onMainThreadOnly(name);
    Object.defineProperty(lumeth, name, { enumerable: true, get });
  }
  return lumeth;
};
