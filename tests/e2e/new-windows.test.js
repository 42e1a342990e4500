// The windows and tabs that pages ask for, which the application decides on while the engine waits.
'use strict';

const assert = require('assert');
const { once } = require('events');
const { appTest } = require('./support/harness');
const { evaluate, serve } = require('./support/pages');
const { click, geometry, screenshot, until, xdotool } = require('./support/x11');

const GREEN = '#00ff00';

// A loopback site whose pages say who opened them; `seen` lists the paths that it was asked for.
async function site() {
  const seen = [];
  const page = (request, response) => {
    seen.push(request.url);
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end(`<title>${request.url}</title><body style="margin:0;background:${GREEN}">`);
  };
  const origin = await serve({ '/': page, '/opened': page, '/linked': page });
  return { origin, seen };
}

async function show(window, url) {
  const loaded = once(window.webContents, 'did-finish-load');
  window.loadURL(url);
  await loaded;
}

appTest('asks before a page opens a window, and a refused one reaches no server', async ({ BrowserWindow, webContents }) => {
  const { origin, seen } = await site();
  const window = new BrowserWindow({ show: false });
  await show(window, `${origin}/`);

  const asked = new Promise((resolve) => {
    process.once('should-create-web-contents', (event, ...args) => {
      event.preventDefault();
      resolve([event, ...args]);
    });
  });
  await evaluate(window.webContents, `void window.open('${origin}/opened', 'n')`);
  const [event, ...args] = await asked;
  assert.equal(event.sender, window.webContents);
  assert.deepStrictEqual(args, [window.webContents, 'normal', 'n', `${origin}/opened`, 'persist:default']);

  // The refused page is gone by the time its opener's next script runs.
  await evaluate(window.webContents, 'new Promise((done) => setTimeout(done, 100))');
  assert.deepStrictEqual(seen, ['/']);
  assert.deepStrictEqual(webContents.getAllWebContents(), [window.webContents]);

  // Refused once it exists, it reaches no server either.
  const added = new Promise((resolve) => {
    process.once('add-new-contents', (event, source, page) => {
      event.preventDefault();
      resolve(page);
    });
  });
  await evaluate(window.webContents, `void window.open('${origin}/opened', 'n')`);
  const page = await added;
  await until(() => page.isDestroyed());
  await evaluate(window.webContents, 'new Promise((done) => setTimeout(done, 100))');
  assert.deepStrictEqual(seen, ['/']);
  assert.deepStrictEqual(webContents.getAllWebContents(), [window.webContents]);
});

appTest('shows an opened page in a window of the size asked for, with its opener', async ({ BrowserWindow }) => {
  const { origin, seen } = await site();
  const window = new BrowserWindow({ show: true, width: 300, height: 200 });
  await show(window, `${origin}/`);
  await evaluate(window.webContents, `onclick = () => open('/opened', 'n', 'width=320,height=240')`);

  // A click tells of its window.open after Qt has asked for the page.
  const { x, y } = window.getContentBounds();
  await until(async () => (await screenshot())(x + 150, y + 150) === GREEN);
  await click(x + 20, y + 20);
  const opened = await until(() => BrowserWindow.getAllWindows().find((other) => other !== window));
  const contents = opened.webContents;
  await until(() => contents.getURL() === `${origin}/opened` && !contents.isLoading());
  assert.deepStrictEqual(opened.getContentSize(), [320, 240]);
  assert.deepStrictEqual(seen, ['/', '/opened']);
  assert.equal(await evaluate(contents, 'window.opener.document.title'), '/');

  const inside = opened.getContentBounds();
  await until(async () => (await screenshot())(inside.x + 310, inside.y + 230) === GREEN);
  const { width, height } = await geometry(opened);
  assert.deepStrictEqual([width, height], [320, 240]);

  const closed = once(opened, 'closed');
  await evaluate(contents, 'window.close()');
  await closed;
});

appTest('hands links that open elsewhere to the application, which alone loads them', async ({ BrowserWindow }) => {
  const { origin, seen } = await site();
  const window = new BrowserWindow({ show: true, width: 300, height: 200 });
  await show(window, `${origin}/`);
  await evaluate(
    window.webContents,
    `document.body.innerHTML = '<a href="/linked" style="display:block;height:100px">link</a>'`,
  );
  const { x, y } = window.getContentBounds();
  await until(async () => (await screenshot())(x + 150, y + 150) === GREEN);

  const clicks = [
    ['ctrl', 1, 'background-tab'],
    ['shift', 1, 'new-window'],
    [null, 2, 'background-tab'],
  ];
  for (const [modifier, button, expected] of clicks) {
    const asked = once(process, 'open-url-from-tab');
    if (modifier) await xdotool('keydown', modifier);
    await click(x + 20, y + 20, button);
    if (modifier) await xdotool('keyup', modifier);
    const [event, source, url, disposition] = await asked;
    assert.equal(event.sender, window.webContents);
    assert.deepStrictEqual([source, url, disposition], [window.webContents, `${origin}/linked`, expected]);
  }

  await evaluate(window.webContents, 'new Promise((done) => setTimeout(done, 100))');
  assert.deepStrictEqual(seen, ['/']);
  assert.equal(window.webContents.getURL(), `${origin}/`);
  assert.deepStrictEqual(BrowserWindow.getAllWindows(), [window]);
});

appTest('a window opened without its opener is asked for and loads like any other', async ({ BrowserWindow, webContents }) => {
  const { origin, seen } = await site();
  const window = new BrowserWindow({ show: false });
  await show(window, `${origin}/`);

  const refused = new Promise((resolve) => {
    process.once('should-create-web-contents', (event, ...args) => {
      event.preventDefault();
      resolve(args);
    });
  });
  await evaluate(window.webContents, `void window.open('${origin}/opened', 'n', 'noopener')`);
  assert.deepStrictEqual((await refused).slice(2), ['n', `${origin}/opened`, 'persist:default']);
  await until(() => webContents.getAllWebContents().length === 1);
  await evaluate(window.webContents, 'new Promise((done) => setTimeout(done, 100))');
  assert.deepStrictEqual(seen, ['/']);

  await evaluate(window.webContents, `void window.open('${origin}/opened', '', 'noopener')`);
  const opened = await until(() => BrowserWindow.getAllWindows().find((other) => other !== window));
  await until(() => opened.webContents.getURL() === `${origin}/opened` && !opened.webContents.isLoading());
  assert.deepStrictEqual(seen, ['/', '/opened']);
  assert.equal(await evaluate(opened.webContents, 'window.opener'), null);
});
