'use strict';

const assert = require('assert/strict');
const { once } = require('events');
const { appTest } = require('./support/harness');
const { evaluate, serve } = require('./support/pages');
const { openPrivileged } = require('./support/privileged');
const { click, geometry, screenshot, until, xdotool } = require('./support/x11');

// A page of one colour with a text field over all of it, and a count of its loads.
function guestSite() {
  const loads = {};
  const page = (color) => (request, response) => {
    loads[color] = (loads[color] ?? 0) + 1;
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end(`<body style="margin:0;background:${color}">
      <textarea style="position:fixed;inset:20px;border:0;background:${color}"></textarea>`);
  };
  return { loads, routes: { '/red': page('#ff0000'), '/green': page('#00ff00') } };
}

const guests = () => require('lumeth').webContents.getAllWebContents().filter((c) => c.isGuest());

async function untilGuestsLoaded(count) {
  await until(() => guests().length === count && guests().every((guest) => !guest.isLoading()));
  return guests();
}

// The two boxes of the page, in the window's own pixels.
const BOXES = [
  { x: 10, y: 10, width: 280, height: 180 },
  { x: 310, y: 10, width: 280, height: 180 },
];

appTest('two webviews show their guests in their boxes, take their own keys and move', async () => {
  const { loads, routes } = guestSite();
  const origin = await serve(routes);
  const { window, run } = await openPrivileged();
  const log = await run(
    async ([origin, boxes]) => {
      const log = [];
      for (const [index, color] of ['red', 'green'].entries()) {
        const view = document.createElement('webview');
        const { x, y, width, height } = boxes[index];
        view.style.cssText = `position:absolute;left:${x}px;top:${y}px;width:${width}px;height:${height}px`;
        view.src = `${origin}/${color}`;
        for (const name of ['loadstart', 'loadcommit'])
          view.addEventListener(name, (event) => log.push([color, name, event.url, event.isTopLevel]));
        document.body.append(view);
      }
      globalThis.log = log;
      // Elements are taken up in a microtask of their own.
      await null;
      return [...document.querySelectorAll('webview')].map((view) => view.getGuestInstanceId());
    },
    [origin, BOXES],
  );
  assert.equal(log.length, 2);
  const [red, green] = (await untilGuestsLoaded(2)).sort((a, b) => a.guestInstanceId - b.guestInstanceId);
  assert.deepEqual(
    [red, green].map((guest) => [guest.getType(), guest.guestInstanceId, guest.hostWebContents.id, guest.attached]),
    [
      ['webview', log[0], window.webContents.id, true],
      ['webview', log[1], window.webContents.id, true],
    ],
  );

  const { x, y } = await geometry(window);
  const center = ({ x: left, y: top, width, height }) => [x + left + width / 2, y + top + height / 2];
  await until(async () => {
    const color = await screenshot();
    return color(...center(BOXES[0])) === '#ff0000' && color(...center(BOXES[1])) === '#00ff00';
  });
  const color = await screenshot();
  // Each fills its box to the edge, and no further.
  assert.equal(color(x + 12, y + 12), '#ff0000');
  assert.equal(color(x + 288, y + 188), '#ff0000');
  assert.notEqual(color(x + 292, y + 100), '#ff0000');
  assert.equal(color(x + 312, y + 12), '#00ff00');

  await click(...center(BOXES[0]));
  await xdotool('type', 'abc');
  await click(...center(BOXES[1]));
  await xdotool('type', 'xyz');
  const typed = (guest) => evaluate(guest, 'document.querySelector("textarea").value');
  await until(async () => (await typed(green)) === 'xyz');
  assert.equal(await typed(red), 'abc');
  assert.deepEqual(loads, { '#ff0000': 1, '#00ff00': 1 });
  const second = await openPrivileged({}, { x: 100, y: 300 });
  const events = [];
  red.on('did-detach', (event, tabId) => events.push(['did-detach', tabId]));
  red.on('will-attach', (event, embedder) => events.push(['will-attach', embedder.id]));
  red.on('did-attach', (event, tabId) => events.push(['did-attach', tabId]));
  const moved = await second.run(async (id) => {
    const view = document.createElement('webview');
    view.style.cssText = 'position:absolute;left:50px;top:50px;width:200px;height:100px';
    view.setAttribute('guestinstance', id);
    const tabId = new Promise((resolve) =>
      view.addEventListener('tabidchanged', (event) => resolve(event.tabID)),
    );
    document.body.append(view);
    await null;
    return [view.getGuestInstanceId(), await tabId];
  }, red.guestInstanceId);
  const tabId = red.getId();
  assert.deepEqual(moved, [red.guestInstanceId, tabId]);
  assert.deepEqual(events, [
    ['did-detach', tabId],
    ['will-attach', second.contents.id],
    ['did-attach', tabId],
  ]);
  assert.equal(red.hostWebContents.id, second.contents.id);
  assert.equal(red.getOwnerBrowserWindow(), second.window);
  const to = await geometry(second.window);
  await until(async () => (await screenshot())(to.x + 150, to.y + 100) === '#ff0000');
  assert.equal(await typed(red), 'abc');
  assert.deepEqual(loads, { '#ff0000': 1, '#00ff00': 1 });
  assert.deepEqual((await run(() => globalThis.log)).map((entry) => entry.slice(0, 2)).sort(), [
    ['green', 'loadcommit'],
    ['green', 'loadstart'],
    ['red', 'loadcommit'],
    ['red', 'loadstart'],
  ]);

  // The tab helper moves a tab too: its element in the first window takes a stand-in, which goes once
  // it is shown, and the element of the tab that it replaces in the second window takes the tab.
  const placeholder = await second.run(async () => {
    const view = document.createElement('webview');
    view.style.cssText = 'position:absolute;left:300px;top:50px;width:200px;height:100px';
    document.body.append(view);
    await null;
    return view.getGuestInstanceId();
  });
  const blank = guests().find((guest) => guest.guestInstanceId === placeholder);
  await until(() => blank.attached);
  blank.setTabIndex(5);
  const reloads = [];
  green.on('did-start-loading', () => reloads.push('green'));
  const standIn = green._detachGuest();
  assert.deepEqual([standIn.isPlaceholder(), green._detachGuest()], [true, null]);
  await until(() => standIn.isDestroyed());
  assert.equal(green._attachGuest(second.window.id, 5), true);
  await until(() => green.hostWebContents?.id === second.contents.id);
  assert.equal(blank.attached, false);
  await until(async () => (await screenshot())(to.x + 400, to.y + 100) === '#00ff00');
  await click(to.x + 400, to.y + 100);
  await xdotool('type', 'w');
  await until(async () => (await typed(green)) === 'xyzw');
  assert.deepEqual([reloads, await typed(red)], [[], 'abc']);
});

appTest('a web page gets no guest, not even one it names, and no bridge', async ({ BrowserWindow }) => {
  const { loads, routes } = guestSite();
  const origin = await serve({
    ...routes,
    '/web': `<webview src="/green" style="display:block;width:200px;height:100px"></webview>`,
  });
  const { contents, run } = await openPrivileged();
  const id = await run(async (src) => {
    const view = document.createElement('webview');
    view.src = src;
    document.body.append(view);
    await null;
    return view.getGuestInstanceId();
  }, `${origin}/red`);
  const [guest] = await untilGuestsLoaded(1);

  const web = new BrowserWindow({ width: 400, height: 300 });
  await new Promise((resolve) => {
    web.webContents.once('did-finish-load', resolve);
    web.loadURL(`${origin}/web`);
  });
  const seen = await evaluate(
    web.webContents,
    `(async () => {
      const named = document.createElement('webview');
      named.setAttribute('guestinstance', '${id}');
      document.body.append(named);
      await null;
      return [typeof chrome?.ipcRenderer, typeof named.getGuestInstanceId, typeof quarn];
    })()`,
  );
  assert.deepEqual(seen, ['undefined', 'undefined', 'undefined']);
  assert.deepEqual(guests(), [guest]);
  assert.equal(guest.hostWebContents.id, contents.id);
  assert.deepEqual(loads, { '#ff0000': 1 });
});

appTest('the guests of a privileged page go when it leaves its document or closes', async ({ webContents }) => {
  const { routes } = guestSite();
  const origin = await serve(routes);
  const add = (src) => {
    const view = document.createElement('webview');
    view.src = src;
    document.body.append(view);
  };
  for (const leave of [(page) => page.contents.loadURL(`${origin}/green`), (page) => page.window.close()]) {
    const page = await openPrivileged();
    await page.run(add, `${origin}/red`);
    const [guest] = await untilGuestsLoaded(1);
    const log = [];
    for (const name of ['did-detach', 'destroyed']) guest.on(name, () => log.push(name));
    leave(page);
    await once(guest, 'destroyed');
    assert.deepEqual(log, ['did-detach', 'destroyed']);
    assert.deepEqual(guests(), []);
  }
  await until(() => webContents.getAllWebContents().length === 1);
});

appTest('an auto-sized webview takes the size of its guest, within its limits', async () => {
  const origin = await serve({
    '/tall': '<body style="margin:0"><div style="width:250px;height:320px;background:#0000ff"></div>',
  });
  const { run } = await openPrivileged();
  await run(() => {
    const view = document.createElement('webview');
    for (const [name, value] of Object.entries({ minwidth: 100, minheight: 50, maxwidth: 400, maxheight: 300 }))
      view.setAttribute(name, value);
    view.setAttribute('autosize', '');
    view.addEventListener('sizechanged', ({ newWidth, newHeight }) =>
      ipcRenderer.send('box', newWidth, newHeight, view.getBoundingClientRect().toJSON()),
    );
    document.body.append(view);
  });
  const [guest] = guests();
  const sizes = [];
  guest.on('size-changed', (event, ...size) => sizes.push(size));
  await run((src) => (document.querySelector('webview').src = src), `${origin}/tall`);
  const { ipc } = require('lumeth');
  for (;;) {
    const [, width, height, box] = await once(ipc, 'box');
    if (width !== 250 || height !== 300) continue;
    assert.deepEqual([box.width, box.height], [250, 300]);
    break;
  }
  assert.deepEqual(sizes.at(0).slice(0, 2), [100, 50]);
  assert.deepEqual(sizes.at(-1).slice(2), [250, 300]);
});

// A guest that opens a window, and a count of the requests for it.
async function openerSite() {
  const requests = [];
  const origin = await serve({
    '/opener': '<title>opener</title>',
    '/popup': (request, response) => {
      requests.push(request.url);
      response.writeHead(200, { 'Content-Type': 'text/html' }).end('<title>popup</title>');
    },
  });
  const privileged = await openPrivileged();
  await privileged.run((src) => {
    const view = document.createElement('webview');
    view.src = src;
    document.body.append(view);
  }, `${origin}/opener`);
  const [opener] = await untilGuestsLoaded(1);
  return { requests, privileged, opener };
}

appTest('a window that a guest opens waits for an element, then loads there', async () => {
  const { requests, privileged, opener } = await openerSite();
  const added = once(process, 'add-new-contents');
  const opened = evaluate(opener, 'window.open("/popup", "n") !== null');
  const [, source, popup, disposition] = await added;
  assert.deepEqual(
    [source.id, popup.isGuest(), popup.attached, disposition, requests],
    [opener.id, true, false, 'foreground-tab', []],
  );
  const events = [];
  for (const name of ['will-attach', 'did-attach', 'guest-ready'])
    popup.on(name, (event, ...args) => events.push([name, ...args.map((arg) => arg.id ?? arg)]));

  await privileged.run(async (id) => {
    const view = document.createElement('webview');
    view.setAttribute('guestinstance', id);
    document.body.append(view);
  }, popup.guestInstanceId);
  assert.equal(await opened, true);
  await until(() => popup.getTitle() === 'popup');
  assert.deepEqual(requests, ['/popup']);
  assert.equal(popup.hostWebContents.id, privileged.contents.id);
  const tabId = popup.getId();
  assert.deepEqual(events, [
    ['will-attach', privileged.contents.id],
    ['did-attach', tabId],
    ['guest-ready', tabId, popup.guestInstanceId],
  ]);
  assert.equal(await evaluate(popup, 'window.opener.document.title'), 'opener');
});

appTest('without a listener, the windows that guests open go unloaded', async () => {
  const { requests, opener } = await openerSite();
  // It answers once the new page has gone, or else once it loads.
  await evaluate(opener, 'window.open("/popup", "n"), true');
  assert.deepEqual(guests(), [opener]);
  assert.deepEqual(requests, []);
});

appTest('the guest of a zoomed page covers the zoomed box', async () => {
  const { routes } = guestSite();
  const origin = await serve(routes);
  const { window, run } = await openPrivileged();
  await run((src) => {
    const view = document.createElement('webview');
    view.style.cssText = 'position:absolute;left:0;top:0;width:100px;height:100px';
    view.src = src;
    document.body.append(view);
  }, `${origin}/red`);
  await untilGuestsLoaded(1);
  const { x, y } = await geometry(window);
  await until(async () => (await screenshot())(x + 95, y + 95) === '#ff0000');
  await run(() => chrome.webFrame.setZoomLevel(1));
  // 120 pixels on the screen.
  await until(async () => (await screenshot())(x + 117, y + 117) === '#ff0000');
  const color = await screenshot();
  assert.notEqual(color(x + 123, y + 60), '#ff0000');
  assert.notEqual(color(x + 60, y + 123), '#ff0000');
});

appTest('a webview in a frame covers its box in the page', async () => {
  const { routes } = guestSite();
  const origin = await serve(routes);
  const { window, run } = await openPrivileged({
    'frame.html': '<body style="margin:0"><webview style="display:block;width:100px;height:80px"></webview>',
  });
  await run(
    (src) =>
      new Promise((resolve) => {
        const frame = document.createElement('iframe');
        frame.style.cssText = 'position:absolute;left:150px;top:60px;border:5px solid #000';
        frame.src = 'frame.html';
        frame.onload = () => resolve((frame.contentDocument.querySelector('webview').src = src));
        document.body.append(frame);
      }),
    `${origin}/red`,
  );
  await untilGuestsLoaded(1);
  const { x, y } = await geometry(window);
  await until(async () => (await screenshot())(x + 157, y + 67) === '#ff0000');
  const color = await screenshot();
  assert.equal(color(x + 253, y + 143), '#ff0000');
  assert.notEqual(color(x + 153, y + 100), '#ff0000');
  assert.notEqual(color(x + 257, y + 100), '#ff0000');
});
