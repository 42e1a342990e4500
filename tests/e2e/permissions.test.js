'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { visit } = require('./support/connections');
const { appTest, writeFiles } = require('./support/harness');
const { evaluate, serve } = require('./support/pages');
const { until } = require('./support/x11');

const FAKE_DEVICES = { args: ['--use-fake-device-for-media-stream'] };

// Each says whether the page was allowed.
const REQUESTS = {
  notifications: `Notification.requestPermission().then((result) => result == 'granted')`,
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
