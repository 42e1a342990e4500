// Echoes the messages of a privileged page, and prints the timings that it reports.
'use strict';

const { app, BrowserWindow, ipc } = require('lumeth');

ipc.on('echo', (event, text) => event.sender.send('echo', text));
ipc.on('echo-sync', (event, text) => event.sendReply(JSON.stringify(text)));
ipc.on('report', (event, timings) => console.log(JSON.stringify(timings)));

let window;
app.on('ready', () => {
  window = new BrowserWindow({ width: 800, height: 600 });
  window.loadURL(`chrome://halvek${__dirname}/runtime.html`);
});
