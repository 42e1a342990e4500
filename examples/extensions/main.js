'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { pathToFileURL } = require('url');
const { app, BrowserWindow, ipc, session } = require('lumeth');

const ARTICLE = `<!doctype html><meta charset="utf-8"><title>An article</title>
<style>body { font: 18px/1.6 sans-serif; max-width: 40em; margin: 2em auto; color: #222 }</style>
<h1>Extensions on a runtime</h1>
<p>A browser extension is a small program that a browser runs beside its pages. This runtime loads
the extension from a folder, gives it a background page of its own and runs its content scripts in
every page that it matches.</p>
<p>The Marker extension marks the words that it keeps in its storage. Turn it off in the other
window, and the marks are gone from the next page that loads; turn it on again, and they are back.</p>`;

// The extension's folder, with the browser namespace of npm's webextension-polyfill beside its
// scripts, in the application's own data.
function prepareExtension() {
  let polyfill;
  try {
    polyfill = require.resolve('webextension-polyfill/dist/browser-polyfill.js');
  } catch {
    console.error('webextension-polyfill is missing: run "npm install" in examples/extensions.');
    app.exit(1);
    return null;
  }
  const folder = path.join(app.getPath('userData'), 'marker');
  fs.cpSync(path.join(__dirname, 'marker'), folder, { recursive: true });
  fs.copyFileSync(polyfill, path.join(folder, 'browser-polyfill.js'));
  return folder;
}

function serveArticle() {
  const server = http.createServer((request, response) => {
    response.setHeader('Content-Type', 'text/html');
    response.end(ARTICLE);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve(`http://127.0.0.1:${server.address().port}/`));
  });
}

app.on('ready', async () => {
  const { extensions } = session.fromPartition('');
  const known = new Map();
  let manager;
  const tell = () => manager?.webContents.send('extensions', [...known.values()]);

  process.on('EXTENSION_READY_INTERNAL', ({ id, name, version, description }) => {
    known.set(id, { id, name, version, description, enabled: true });
    tell();
  });
  process.on('extension-unloaded', (id) => {
    if (known.has(id)) known.get(id).enabled = false;
    tell();
  });
  process.on('extension-load-error', (error) => console.error(`The extension did not load: ${error}`));
  ipc.on('list', tell);
  ipc.on('switch', (event, id, on) => (on ? extensions.enable(id) : extensions.disable(id)));

  const folder = prepareExtension();
  if (!folder) return;
  extensions.load(folder);

  const open = (options, url) => {
    const window = new BrowserWindow({ ...options, show: false });
    window.once('ready-to-show', () => window.show());
    window.loadURL(url);
    return window;
  };
  manager = open(
    { title: 'Extensions', width: 460, height: 320, x: 20, y: 40 },
    `chrome://halvek${pathToFileURL(__dirname).pathname}/manager.html`,
  );
  open({ title: 'An article', width: 520, height: 520, x: 490, y: 40 }, await serveArticle());
});
