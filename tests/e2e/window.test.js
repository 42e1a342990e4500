// Creating windows, showing their pages, and closing them.
'use strict';

const assert = require('assert');
const { EventEmitter, once } = require('events');
const { appTest, defineApp, test } = require('./support/harness');
const { evaluate, serve } = require('./support/pages');
const { openWindow, record } = require('./support/windows');
const x11 = require('./support/x11');

const CLOSING = ['close', 'will-close', 'closed'];

const center = ({ x, y, width, height }) => [x + (width >> 1), y + (height >> 1)];

appTest('holds the first load until notifyReady, and shows the page', async ({ BrowserWindow }) => {
  const requests = [];
  const page = (request, response) => {
    requests.push(request.url);
    response.setHeader('Content-Type', 'text/html');
    response.end('<body style="background: #1a7f37">');
  };
  const origin = await serve({ '/held': page, '/later': page });

  const held = new BrowserWindow();
  held.webContents.loadURL(`${origin}/held`);
  const later = new BrowserWindow({ show: false });
  later.loadURL(`${origin}/later`);
  await once(later.webContents, 'did-finish-load');
  assert.deepEqual(requests, ['/later']);

  held.notifyReady();
  held.notifyReady();
  await x11.untilColor(...center(held.getBounds()), '#1a7f37');
  assert.deepEqual(requests, ['/later', '/held']);
});

appTest('is ready to show while it stays unmapped', async ({ BrowserWindow }) => {
  const window = new BrowserWindow({ show: false });
  const handle = x11.windowId(window);
  window.loadURL('data:text/html,<body style="background: %230969da">Text');
  await once(window, 'ready-to-show');
  assert.equal(window.isVisible(), false);
  assert.equal(await x11.isMapped(window), false);

  window.show();
  await x11.untilColor(...center(window.getBounds()), '#0969da');
  assert.equal(x11.windowId(window), handle);
});

appTest(
  'shows its page on a display without OpenGL',
  { env: { QT_XCB_GL_INTEGRATION: 'none' } },
  async () => {
    const window = await openWindow({}, '<body style="background: #9a6700">');
    await x11.untilColor(...center(window.getBounds()), '#9a6700');
  },
);

const tooEarly = defineApp(({ app, BrowserWindow }) => {
  assert.throws(() => new BrowserWindow(), /Cannot create BrowserWindow before app is ready/);
  app.exit(0);
});

test('cannot be created before "ready"', async () => {
  const { code, stderr } = await tooEarly.run();
  assert.equal(code, 0, stderr);
});

appTest('reads its options and ignores the malformed ones', async ({ app, BrowserWindow }) => {
  assert.throws(() => new BrowserWindow({}, {}), /at index 0/);
  const plain = new BrowserWindow(5);
  assert.equal(plain.id, 1);
  assert.deepEqual(plain.getBounds(), { x: 240, y: 212, width: 800, height: 600 });
  assert.equal(plain.getTitle(), app.getName());

  const options = {
    x: 30,
    width: '1',
    parent: {},
    modal: true,
    title: 'Ünsaved [*]',
    backgroundColor: '#123456',
    webPreferences: {},
  };
  const window = new BrowserWindow(options);
  assert.deepEqual(window.getBounds(), plain.getBounds());
  assert.equal(window.getParentWindow(), null);
  assert.equal(window.isModal(), false);
  assert.equal(options.webPreferences.backgroundColor, '#123456');
  assert.equal(window.webContents.browserWindowOptions, options);
  assert.equal(window.webContents.getOwnerBrowserWindow(), window);
  await x11.until(async () => (await x11.property(window, '_NET_WM_NAME')) === '"Ünsaved [*]"');

  plain.destroy();
  assert.equal(BrowserWindow.fromId(1), null);
  assert.equal(BrowserWindow.fromId(2), window);
  assert.deepEqual(BrowserWindow.getAllWindows(), [window]);
  assert.throws(() => plain.getBounds(), /Object has been destroyed/);
});

appTest(
  'stays open when no script holds it',
  { args: ['--js-flags=--expose-gc'] },
  async ({ BrowserWindow }) => {
    new BrowserWindow();
    await new Promise(setImmediate);
    gc();
    assert.equal(BrowserWindow.getAllWindows().length, 1);
  },
);

appTest("closes in order at the window manager's request", async ({ app }) => {
  const window = await openWindow();
  const { webContents } = window;
  const log = record(window, CLOSING);
  record(app, ['window-all-closed'], log);
  await Promise.all([once(window, 'closed'), x11.closeLikeUser(window)]);
  assert.deepEqual(log, ['close', 'window-all-closed', 'will-close', 'closed']);
  assert.ok(window.isDestroyed() && webContents.isDestroyed());
});

const refusesQuit = defineApp(async ({ app }) => {
  await once(app, 'ready');
  const log = record(app, ['before-quit', 'will-quit', 'window-all-closed']);
  app.on('quit', () => console.log(log.join(' ')));
  const [stubborn, other] = [await openWindow(), await openWindow()];
  stubborn.once('close', (event) => event.preventDefault());

  app.quit();
  await once(other, 'closed');
  stubborn.setClosable(false);
  app.quit();
  log.push(`open:${!stubborn.isDestroyed()}`);
  stubborn.setClosable(true);
  app.quit();
});

test('ends a quit by refusing to close', async () => {
  const { code, lines, stderr } = await refusesQuit.run();
  assert.deepEqual(lines, ['before-quit before-quit open:true before-quit will-quit'], stderr);
  assert.equal(code, 0);
});

appTest('does not outlast an exit by being replaced', async ({ BrowserWindow }) => {
  const open = () => new BrowserWindow({ show: false }).on('closed', open);
  open();
  open();
});

appTest('stays open when its page refuses to go', async () => {
  const window = await openWindow({}, '<script>onbeforeunload = () => false</script>');
  await evaluate(window.webContents, '0'); // Only a page that the user has touched may refuse.
  const log = record(window, CLOSING);
  for (const leave of [false, true]) {
    window.close();
    const answer = (await once(process, 'window-confirm')).at(-1);
    assert.deepEqual(log.splice(0), ['close']);
    answer(leave, '', false);
    if (!leave) await evaluate(window.webContents, '0');
  }
  await once(window, 'closed');
});

appTest('may be destroyed from any closing event', async ({ app }) => {
  for (const name of [...CLOSING, 'window-all-closed']) {
    const window = await openWindow({ show: false });
    const log = record(window, CLOSING);
    (CLOSING.includes(name) ? window : app).once(name, () => window.destroy());
    const closed = once(window, 'closed');
    window.close();
    await closed;
    await new Promise(setImmediate);
    assert.deepEqual(log, CLOSING, name);
  }
});

appTest('goes with its page', async () => {
  const window = await openWindow();
  const log = record(window, CLOSING);
  window.webContents.forceClose();
  assert.deepEqual(log, ['will-close', 'closed']);
});

appTest("closes, and ends its page, after the page's wrapper was destroyed", async () => {
  const requests = new EventEmitter();
  const origin = await serve({ '/': (request) => requests.emit('request', request) });
  const window = await openWindow();
  window.loadURL(origin);
  const [request] = await once(requests, 'request');
  window.webContents.destroy();
  window.close();
  await Promise.all([window.isDestroyed() || once(window, 'closed'), once(request.socket, 'close')]);
});

appTest('takes its descendants with it, unasked', async ({ BrowserWindow }) => {
  const parent = await openWindow();
  const child = new BrowserWindow({ parent });
  const grandchild = new BrowserWindow({ parent: child });
  assert.deepEqual(parent.getChildWindows(), [child]);
  assert.equal(child.getParentWindow(), parent);
  assert.equal(
    Number((await x11.property(child, 'WM_TRANSIENT_FOR')).split(' ').at(-1)),
    x11.windowId(parent),
  );

  const log = record(parent, ['closed']);
  record(child, CLOSING, log, 'child ');
  record(grandchild, ['closed'], log, 'grandchild ');
  parent.close();
  await once(parent, 'closed');
  assert.deepEqual(log, ['grandchild closed', 'child will-close', 'child closed', 'closed']);
});

appTest('reports a page that neither closes nor refuses', async () => {
  const window = await openWindow({}, '<script>onbeforeunload = () => { for (;;); }</script>');
  window.close();
  await once(window, 'unresponsive');
});
