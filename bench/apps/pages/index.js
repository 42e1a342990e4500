// A window for each URL among the arguments. With --listen, every request passes a hook; with
// --extension=FOLDER, the extension is loaded first.
'use strict';

const { once } = require('events');
const lumeth = require('lumeth');

const windows = [];
lumeth.app.on('ready', async () => {
  if (process.argv.includes('--listen')) {
    const { webRequest } = lumeth.session.fromPartition('');
    webRequest.onBeforeRequest((details, answer) => answer({}));
  }
  const extension = process.argv.find((argument) => argument.startsWith('--extension='));
  if (extension) {
    const ready = once(process, 'EXTENSION_READY_INTERNAL');
    lumeth.session.fromPartition('').extensions.load(extension.slice('--extension='.length));
    await ready;
  }
  for (const url of process.argv.filter((argument) => argument.startsWith('http:'))) {
    const window = new lumeth.BrowserWindow({ width: 800, height: 600 });
    window.loadURL(url);
    windows.push(window);
  }
});
