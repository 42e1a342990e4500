// require('lumeth'): the files in api/ under their own names, each loaded on first use.
'use strict';

const NAMES = [
  'app', 'BrowserWindow', 'clipboard', 'contentTracing', 'desktopCapturer', 'dialog', 'DownloadItem',
  'globalShortcut', 'ipc', 'Menu', 'nativeImage', 'powerMonitor', 'powerSaveBlocker', 'protocol',
  'screen', 'session', 'shell', 'systemPreferences', 'Tray', 'v8Util', 'webContents',
];

for (const name of NAMES) {
  let loaded;
  const get = () => (loaded ??= require(`./api/${name}.js`));
  Object.defineProperty(exports, name, { enumerable: true, get });
}
