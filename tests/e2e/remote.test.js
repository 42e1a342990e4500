'use strict';

const assert = require('assert/strict');
const { once } = require('events');
const { appTest } = require('./support/harness');
const { load } = require('./support/pages');
const { openPrivileged } = require('./support/privileged');

const withGc = { args: ['--js-flags=--expose-gc'] };

// A WeakRef keeps its target until the end of the turn that made or read it.
async function isCollected(reference) {
  await new Promise(setImmediate);
  require('lumeth').v8Util.takeHeapSnapshot();
  return !reference.deref();
}

// Gives the window a method that hands out new objects, and answers weak references to those.
function handOutObjects(window) {
  const references = [];
  window.make = () => {
    const object = new Map();
    references.push(new WeakRef(object));
    return object;
  };
  return references;
}

appTest('a page drives its window through remote', async () => {
  const { window, run } = await openPrivileged();
  window.mirror = (...args) => args;
  window.isSelf = (other) => other === window;
  window.later = async () => 'resolved';
  const seen = await run(async () => {
    const current = chrome.remote.getCurrentWindow();
    current.setTitle('From the page');
    const [date, bytes, record] = current.mirror(new Date(5), new Uint8Array([1]), { a: [null] });
    let error;
    try {
      current.setTitle();
    } catch ({ name, message }) {
      error = `${name}: ${message}`;
    }
    return {
      same: [current === chrome.remote.getCurrentWindow(), current.isSelf(current)],
      id: current.id,
      url: current.webContents.getURL().startsWith('chrome://halvek/'),
      copies: [date.getTime(), bytes[0], record],
      later: await current.later(),
      error,
    };
  });
  assert.equal(window.getTitle(), 'From the page');
  assert.deepEqual(seen, {
    same: [true, true],
    id: window.id,
    url: true,
    copies: [5, 1, { a: [null] }],
    later: 'resolved',
    error: 'TypeError: Insufficient number of arguments.',
  });

  run(() => chrome.remote.getCurrentWindow().destroy());
  await once(window, 'closed');
});

appTest('a collected remote object is released in the browser process', withGc, async () => {
  const { window, contents, url, run } = await openPrivileged();
  const references = handOutObjects(window);
  await run(() => {
    globalThis.current = chrome.remote.getCurrentWindow();
    globalThis.held = [current.make(), current.make()];
  });
  assert.equal(await isCollected(references[1]), false);

  const releases = [];
  const released = new Promise((resolve) => {
    contents.on('ipc-message', (event, args) => {
      if (args[0] === 'LUMETH_BROWSER_DEREFERENCE') resolve(releases.push(args));
    });
  });
  await run(() => void held.pop());
  await run(() => gc());
  await released;
  assert.equal(await isCollected(references[1]), true);
  assert.equal(await run(() => held[0].size), 0);
  assert.equal(releases.length, 1);

  // What a document still holds goes when the document does.
  assert.equal(await isCollected(references[0]), false);
  await load(contents, `${url}?again`);
  assert.equal(await isCollected(references[0]), true);
});

appTest('a callback lives as long as the browser holds it', withGc, async ({ v8Util }) => {
  const { window, run } = await openPrivileged();
  await run(() => {
    const listener = (...args) => (globalThis.calls ??= []).push(args);
    globalThis.listener = new WeakRef(listener);
    chrome.remote.getCurrentWindow().on('ring', listener).on('ring', listener);
  });
  const [first, second] = window.listeners('ring').map((listener) => new WeakRef(listener));
  assert.equal(first.deref(), second.deref());

  v8Util.takeHeapSnapshot();
  await run(() => gc());
  window.emit('ring', 1, { a: 2 });
  assert.deepEqual(await run(() => calls), Array(2).fill([1, { a: 2 }]));

  await run(() => {
    globalThis.released = message('LUMETH_RENDERER_RELEASE_CALLBACK');
  });
  window.removeAllListeners('ring');
  assert.equal(await isCollected(first), true);
  await run(() => released);
  assert.equal(await run(() => (gc(), listener.deref() === undefined)), true);
});
