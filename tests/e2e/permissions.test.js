'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { visit } = require('./support/connections');
const { appTest, writeFiles } = require('./support/harness');
const { command, evaluate, load, serve } = require('./support/pages');
const { click, until, untilColor } = require('./support/x11');

const FAKE_DEVICES = { args: ['--use-fake-device-for-media-stream'] };

// Each says whether the page was allowed. Notifications are asked about one by one, as they come.
const REQUESTS = {
  media: `navigator.mediaDevices.getUserMedia({ audio: true, video: true })
    .then(() => true, () => false)`,
  geolocation: `new Promise((done) => navigator.geolocation.getCurrentPosition(
    () => done(true), (error) => done(error.code != error.PERMISSION_DENIED), { timeout: 1 }))`,
};

const nextRequest = (session) =>
  new Promise((resolve) => session.setPermissionRequestHandler((...args) => resolve(args)));

// In a window, as a page that nobody sees is not given a position.
async function openPage(webPreferences = {}) {
  const window = new (require('lumeth').BrowserWindow)({ webPreferences });
  const page = window.webContents;
  window.notifyReady();
  await visit(page, `${await serve({ '/page': '' })}/page`);
  return page;
}

appTest('the handler decides, and without one all is granted', FAKE_DEVICES, async () => {
  for (const [name, request] of Object.entries(REQUESTS)) {
    for (const granted of [false, true]) {
      const page = await openPage();
      const asked = nextRequest(page.session);
      const outcome = evaluate(page, request);
      const [requester, pageUrl, permission, answer] = await asked;
      assert.deepEqual(
        [new URL(requester).origin, pageUrl, permission],
        [new URL(page.getURL()).origin, page.getURL(), name],
      );
      answer(granted);
      answer(!granted);
      assert.equal(await outcome, granted, name);
    }
    assert.ok(await evaluate(await openPage({ partition: 'other' }), request), name);
  }
});

appTest('full screen and the pointer need permission too', async () => {
  const page = await openPage();
  await until(() => evaluate(page, 'document.hasFocus()'));
  for (const [name, method, event] of [
    ['pointerLock', 'requestPointerLock', 'pointerlock'],
    ['fullscreen', 'requestFullscreen', 'fullscreen'],
  ]) {
    const asked = nextRequest(page.session);
    const outcome = evaluate(page, `new Promise((done) => {
      document.on${event}change = () => done('granted');
      document.body.${method}();
    })`);
    const [, , permission, answer] = await asked;
    assert.equal(permission, name);
    assert.equal(await evaluate(page, `document.${name}Element`), null);
    answer(true);
    assert.equal(await outcome, 'granted');
  }
});

appTest('removing the handler denies what is pending', FAKE_DEVICES, async () => {
  const page = await openPage();
  const asked = nextRequest(page.session);
  const outcome = evaluate(page, REQUESTS.media);
  const answer = (await asked).at(-1);
  assert.throws(() => page.session.setPermissionRequestHandler({}), /Must pass null or function/);
  page.session.setPermissionRequestHandler(null);
  answer(true);
  assert.equal(await outcome, false);
});

appTest('an external URL opens only with permission, and escaped', async () => {
  const folder = writeFiles({ 'xdg-open': '#!/bin/sh\necho "$1" >> "$0.log"\n' });
  fs.chmodSync(path.join(folder, 'xdg-open'), 0o755);
  process.env.PATH = `${folder}:${process.env.PATH}`;
  const log = path.join(folder, 'xdg-open.log');

  const page = await openPage();
  const home = page.getURL();
  for (const [url, granted] of [['chat:denied', false], ['chat:a "b"|c', true]]) {
    const asked = nextRequest(page.session);
    evaluate(page, `location = '${url}'`);
    const [, , permission, answer] = await asked;
    assert.equal(permission, 'openExternal');
    answer(granted);
  }
  const opened = await until(() => fs.existsSync(log) && fs.readFileSync(log, 'utf8'));
  assert.equal(opened, 'chat:a%20%22b%22%7Cc\n');
  assert.equal(page.getURL(), home);
});

appTest('pages may close and the application quit while they ask', FAKE_DEVICES, async () => {
  for (const request of Object.values(REQUESTS)) {
    const ask = async () => {
      const page = await openPage();
      const asked = nextRequest(page.session);
      evaluate(page, request).catch(() => {});
      return { page, answer: (await asked).at(-1) };
    };
    const { page, answer } = await ask();
    page.forceClose();
    await ask();
    answer(true);
  }
});

appTest('only a user in a frame of the top origin hands a URL to another program', async (lumeth) => {
  const folder = writeFiles({ 'xdg-open': '#!/bin/sh\necho "$1" >> "$0.log"\n' });
  fs.chmodSync(path.join(folder, 'xdg-open'), 0o755);
  process.env.PATH = `${folder}:${process.env.PATH}`;
  const log = path.join(folder, 'xdg-open.log');
  const frame = (name, color) => `<body style="margin:0;height:100vh;background:${color}"
    onclick="location = 'ssh://${name}-click'; parent.postMessage('${name}', '*')">
    <script>location = 'ssh://${name}-load'</script>`;
  // The same server is another site under the name "localhost".
  const page = (origin) => `<body style="margin:0">
    <iframe src="${origin}/same" style="display:block;border:0;width:200px;height:100px"></iframe>
    <iframe src="${origin.replace('127.0.0.1', 'localhost')}/cross"
      style="display:block;border:0;width:200px;height:100px"></iframe>`;
  let origin;
  origin = await serve({
    '/page': (request, response) => response.end(page(origin)),
    '/same': frame('same', '#00ff00'),
    '/cross': frame('cross', '#0000ff'),
  });

  const window = new lumeth.BrowserWindow({ width: 400, height: 300 });
  const contents = window.webContents;
  window.notifyReady();
  await load(contents, `${origin}/page`);
  // A click in a frame counts for its ancestors too, so this comes first.
  await command(contents, 'Runtime.evaluate', { expression: `location = 'ssh://top-script'` });
  const { x, y } = window.getContentBounds();
  for (const [name, top, color] of [
    ['same', 0, '#00ff00'],
    ['cross', 100, '#0000ff'],
  ]) {
    await untilColor(x + 50, y + top + 50, color);
    const clicked = evaluate(
      contents,
      `new Promise((done) => onmessage = ({ data }) => data === '${name}' && done())`,
    );
    await click(x + 50, y + top + 50);
    await clicked;
  }
  await evaluate(contents, `location = 'ssh://top-click'`);
  const opened = await until(() => fs.existsSync(log) && /top-click/.test(fs.readFileSync(log, 'utf8')) && fs.readFileSync(log, 'utf8'));
  assert.deepEqual(opened.trim().split('\n').sort(), ['ssh://same-click', 'ssh://top-click']);
});
