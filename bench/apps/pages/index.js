// A window for each URL among the arguments. With --listen, every request passes a hook.
'use strict';

const lumeth = require('lumeth');

const windows = [];
lumeth.app.on('ready', () => {
  if (process.argv.includes('--listen')) {
    const { webRequest } = lumeth.session.fromPartition('');
    webRequest.onBeforeRequest((details, answer) => answer({}));
  }
  for (const url of process.argv.filter((argument) => argument.startsWith('http:'))) {
    const window = new lumeth.BrowserWindow({ width: 800, height: 600 });
    window.loadURL(url);
    windows.push(window);
  }
});
