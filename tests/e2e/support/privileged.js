// Helpers for tests of privileged pages. They run inside the runtime.
'use strict';

const { once } = require('events');
const { writeFiles } = require('./harness');

// Lets the test run functions in the page's main frame, through the very bridge under test.
const RUNNER = `<!doctype html><meta charset="utf-8"><script>
  const { ipcRenderer } = chrome;
  const message = (channel) =>
    new Promise((resolve) => ipcRenderer.once(channel, (event, ...args) => resolve(args)));
  ipcRenderer.on('run', async (event, id, source, input) => {
    try {
      ipcRenderer.send(id, null, await eval(source)(input));
    } catch (error) {
      ipcRenderer.send(id, String(error.stack ?? error));
    }
  });
</script><body>`;

let lastRun = 0;

// Opens a window on a privileged page, in a folder with `files`. `run(function, input)` answers
// what the function returns there; it may use `ipcRenderer` and `await message(channel)`.
async function openPrivileged(files = {}, options = {}) {
  const { BrowserWindow, ipc } = require('lumeth');
  const folder = writeFiles({ 'index.html': RUNNER, ...files });
  const url = `chrome://halvek${folder}/index.html`;
  const window = new BrowserWindow({ width: 600, height: 400, ...options });
  const contents = window.webContents;
  window.loadURL(url);
  await once(contents, 'did-stop-loading');

  const run = (body, input) =>
    new Promise((resolve, reject) => {
      const id = `result ${++lastRun}`;
      ipc.once(id, (event, error, value) => (error ? reject(new Error(error)) : resolve(value)));
      contents.send('run', id, `(${body})`, input);
    });
  return { window, contents, folder, url, run };
}

module.exports = { openPrivileged };
