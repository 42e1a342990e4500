'use strict';

const { pathToFileURL } = require('url');
const { app, BrowserWindow, ipc, session } = require('lumeth');

app.on('ready', () => {
  const prefs = session.fromPartition('').userPrefs;
  const readState = () => prefs.getDictionaryPref('app_state');
  const remember = (change) => prefs.setDictionaryPref('app_state', { ...readState(), ...change });

  remember({ launches: (readState().launches ?? 0) + 1 });

  ipc.on('get-state', (event) => {
    event.sendReply(JSON.stringify({ ...readState(), versions: process.versions }));
  });
  ipc.on('set-accent', (event, accent) => remember({ accent }));
  ipc.on('greet', (event, name) => {
    event.sender.send('greeting', `Hello, ${name}! This is process ${process.pid}.`);
  });

  const window = new BrowserWindow({ title: 'Hello', width: 760, height: 520, show: false });
  window.once('ready-to-show', () => window.show());
  window.loadURL(`chrome://halvek${pathToFileURL(__dirname).pathname}/index.html`);
});
