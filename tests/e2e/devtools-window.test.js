'use strict';

const assert = require('assert');
const { once } = require('events');
const { appTest } = require('./support/harness');
const { findWindows } = require('./support/desktop');
const { evaluate, load, serve } = require('./support/pages');
const { openWindow } = require('./support/windows');
const { click, closeLikeUser, geometry, run, until } = require('./support/x11');

// What a page would post to reach the embedder through the relay of the front end's documents.
const forgeEmbedderMessage = `performance.dispatchEvent(new CustomEvent('halvek-send', {
  detail: JSON.stringify({ message: JSON.stringify({ id: 1, method: 'closeWindow' }) }),
})); globalThis.DevToolsHost?.sendMessageToEmbedder?.('{"id":2,"method":"closeWindow"}'); 1`;

appTest('docks DevTools below the page, and gives the page its room back', async () => {
  const window = await openWindow({ width: 800, height: 600 }, '<h1 id=marker>Marker</h1>');
  const page = window.webContents;
  const log = [];
  for (const name of ['devtools-opened', 'devtools-closed']) page.on(name, () => log.push(name));
  const fullHeight = await evaluate(page, 'innerHeight');

  page.openDevTools({ mode: 'bottom' });
  await once(page, 'devtools-opened');
  assert.ok(page.isDevToolsOpened());
  assert.equal(page.devToolsWebContents.getType(), 'remote');
  const dockedHeight = await until(async () => {
    const height = await evaluate(page, 'innerHeight');
    return height < fullHeight && height;
  });
  assert.ok(dockedHeight > 0);

  // A web page has no way to the embedder.
  await evaluate(page, forgeEmbedderMessage);
  await evaluate(page, 'new Promise((resolve) => setTimeout(resolve, 300))');
  assert.ok(page.isDevToolsOpened());

  page.closeDevTools();
  assert.ok(!page.isDevToolsOpened());
  assert.equal(page.devToolsWebContents, null);
  await until(async () => (await evaluate(page, 'innerHeight')) === fullHeight);
  assert.deepStrictEqual(log, ['devtools-opened', 'devtools-closed']);
});

appTest('a front end sent elsewhere reaches the embedder no more', async () => {
  const window = await openWindow({ width: 800, height: 600 }, '<h1 id=marker>Marker</h1>');
  const page = window.webContents;
  page.openDevTools({ mode: 'bottom' });
  await once(page, 'devtools-opened');
  const frontend = page.devToolsWebContents;
  assert.match(frontend.getURL(), /^devtools:\/\/devtools\/bundled\/inspector\.html/);
  const log = [];
  for (const name of ['devtools-closed', 'devtools-reload-page']) page.on(name, () => log.push(name));

  // Sent elsewhere by the embedder, and by a script of its own.
  const origin = await serve({ '/': '<title>elsewhere</title>', '/b': '<title>further</title>' });
  await load(frontend, `${origin}/`);
  await evaluate(frontend, `location.href = '${origin}/b'`);
  await until(() => frontend.getTitle() === 'further' && !frontend.isLoading());
  for (const document of [frontend, page]) await evaluate(document, forgeEmbedderMessage);
  await evaluate(frontend, 'new Promise((resolve) => setTimeout(resolve, 300))');
  assert.deepStrictEqual([page.isDevToolsOpened(), log], [true, []]);
  page.closeDevTools();
});

appTest('detached DevTools are a window whose close button closes them, and whose bounds last', async () => {
  const page = (await openWindow({ width: 800, height: 600 })).webContents;
  let loads = 0;
  await load(page, await serve({ '/': (request, response) => response.end(`inspected ${++loads}`) }));
  const openDetached = async () => {
    page.openDevTools({ mode: 'detach' });
    await once(page, 'devtools-opened');
    // The title names the page by its URL, which the front end shortens once it has loaded.
    const url = page.getURL().replace(/^http:\/\//, '');
    return until(async () => (await findWindows(`Developer Tools - (http://)?${url}`))[0]);
  };

  const first = await openDetached();
  // F5 there is for the application to handle.
  const reloadAsked = once(page, 'devtools-reload-page');
  await until(async () => {
    await run('xdotool', ['windowactivate', '--sync', first]);
    await run('xdotool', ['key', '--window', first, 'F5']);
    return Promise.race([reloadAsked.then(() => true), new Promise((done) => setTimeout(done, 500, false))]);
  });
  await evaluate(page, 'new Promise((done) => setTimeout(done, 200))');
  assert.equal(loads, 1);
  await run('xdotool', ['windowmove', '--sync', first, 120, 90]);
  const bounds = await geometry(first);
  const closed = once(page, 'devtools-closed');
  await closeLikeUser(first);
  await closed;
  assert.ok(!page.isDevToolsOpened());
  assert.deepStrictEqual(await findWindows('Developer Tools.*'), []);

  const second = await openDetached();
  assert.deepStrictEqual(await geometry(second), bounds);
  page.closeDevTools();
});

appTest('a click into docked DevTools tells the page that they have the focus', async () => {
  const window = await openWindow({ width: 800, height: 600 }, '<h1 id=marker>Marker</h1>');
  const page = window.webContents;
  page.openDevTools({ mode: 'bottom' });
  await once(page, 'devtools-opened');
  page.focus();
  await until(() => page.isFocused());
  assert.ok(!page.isDevToolsFocused());

  const focused = once(page, 'devtools-focused');
  const { x, y, width, height } = await geometry(window);
  await click(x + (width >> 1), y + height - 40);
  await focused;
  assert.ok(page.isDevToolsFocused());
  page.closeDevTools();
});
