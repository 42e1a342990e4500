// The start script: makes the native modules reachable, then runs the application.
'use strict';

const Module = require('module');
const path = require('path');
const { pathToFileURL } = require('url');

const nodeBinding = process.binding;
process.binding = (name) =>
  String(name).startsWith('ostrel_') ? process._linkedBinding(name) : nodeBinding(name);

const { app } = require('lumeth');

app.on('window-all-closed', () => {
  if (app.listenerCount('window-all-closed') === 1) app.quit();
});

// Unless the application decides where they go, the popups and windows that pages open show in
// windows of their own, at the bounds that the page asked for. Those of a guest need an element of
// the application's, and without one they go; a tab that a script created waits for its element.
const createdTabs = new WeakSet();
process.on('on-tab-created', (event, tab) => createdTabs.add(tab));
process.on('add-new-contents', (event, source, contents, disposition, bounds) => {
  if (event.defaultPrevented || process.listenerCount('add-new-contents') > 1) return;
  if (contents.isGuest()) {
    if (!createdTabs.has(contents)) contents.forceClose();
    return;
  }
  const { BrowserWindow } = require('lumeth');
  const options = { webContents: contents, show: true };
  if (bounds.width > 0 && bounds.height > 0) {
    Object.assign(options, { width: bounds.width, height: bounds.height, useContentSize: true });
  }
  if (bounds.x !== 0 || bounds.y !== 0) Object.assign(options, { x: bounds.x, y: bounds.y });
  new BrowserWindow(options);
});

function findApplication() {
  const prefix = '--source-root=';
  const chosen = process.argv.findLast((argument) => argument.startsWith(prefix));
  return path.resolve(chosen?.slice(prefix.length) || path.join(process.resourcesPath, 'app.asar'));
}

// Applies the application's package.json and answers the path of its main script.
function readManifest(root) {
  // Requiring `fs` would load Node's streams, and requiring the file would hide why it is missing.
  const file = new Module();
  file.load(path.join(root, 'package.json'));
  const manifest = file.exports;
  if (typeof manifest?.name === 'string') app.setName(manifest.name);
  if (typeof manifest?.version === 'string') app.setVersion(manifest.version);
  const main = require.resolve(path.resolve(root, manifest?.main ?? 'index.js'));
  const isModule = main.endsWith('.mjs') || (manifest?.type === 'module' && main.endsWith('.js'));
  return { main, isModule };
}

// An ES module loads and runs on later turns of the loop, while the engine starts. The events of the
// start wait for its first part to have run, so that its listeners hear them, even if it then
// awaits one of them.
function runModule(main) {
  const { emit } = app;
  const held = [];
  let released = false;
  const release = () => {
    if (released) return;
    released = true;
    delete app.emit;
    app.off('newListener', listened);
    for (const args of held) app.emit(...args);
  };
  const listened = () => setImmediate(release);
  app.emit = function (name, ...args) {
    if (name === 'newListener' || name === 'removeListener') return emit.call(this, name, ...args);
    held.push([name, ...args]);
    return true;
  };
  app.on('newListener', listened);
  import(pathToFileURL(main)).then(release, (error) => {
    release();
    process.nextTick(() => {
      throw error;
    });
  });
}

const root = findApplication();
let start;
try {
  start = readManifest(root);
} catch (error) {
  const [reason] = error.message.split('\n');
  console.error(`Cannot load the application at ${root}: ${reason}`);
  process.exit(1);
}
if (start.isModule) runModule(start.main);
else Module.runMain(start.main);
