'use strict';

const assert = require('assert/strict');
const { once } = require('events');
const { appTest } = require('./support/harness');
const { evaluate } = require('./support/pages');
const { focusWindow, untilMenus } = require('./support/desktop');
const { click, isMapped, until, xdotool } = require('./support/x11');

// Of an element of a window that the window manager has mapped: a window that has only just been
// shown would let a click through to whatever is under it.
async function centre(window, contents, selector) {
  await until(() => isMapped(window));
  const { x, y } = window.getContentBounds();
  const box = await evaluate(contents, `JSON.parse(JSON.stringify(
    document.querySelector('${selector}').getBoundingClientRect()))`);
  return [Math.round(x + box.x + box.width / 2), Math.round(y + box.y + box.height / 2)];
}

// The user types, picks the address from the example's own popup, and the form fills.
appTest('the forms example offers the stored address in a popup of its own', async ({ app, BrowserWindow }) => {
  process.argv.push('--sample-address');
  const listeners = app.listeners('ready');
  require('../../examples/forms/main');
  app.listeners('ready').find((listener) => !listeners.includes(listener))();
  await once(process, 'personal-data-changed');

  const main = await until(() => BrowserWindow.getAllWindows().find((window) => window.getTitle() === 'Forms' && window.isVisible()));
  const contents = main.webContents;
  await until(async () => contents.getURL().startsWith('http:') && !contents.isLoading());
  await click(...(await centre(main, contents, '#name')));
  await until(() => evaluate(contents, `document.activeElement.id === 'name'`));
  await xdotool('type', 'A');

  const popup = await until(() =>
    BrowserWindow.getAllWindows().find((window) => window !== main && window.isVisible() && window.getBounds().width === 260));
  await until(() => evaluate(popup.webContents, `document.querySelectorAll('li').length === 1`));
  assert.equal(await evaluate(popup.webContents, `document.querySelector('li').textContent`), 'Ann Lee1 Main St');
  await click(...(await centre(popup, popup.webContents, 'li')));
  await until(async () => (await evaluate(contents, `city.value`)) === 'Springfield');
  assert.deepEqual(await evaluate(contents, `['name', 'street', 'zip'].map((id) => document.getElementById(id).value)`), ['Ann Lee', '1 Main St', '12345']);
  await until(() => !popup.isVisible());
});

// A Chromium profile with one login and two cookies, sealed with the family's fixed key.
function chromiumProfile() {
  if (process.env.HALVEK_TEST) return '';
  const crypto = require('crypto');
  const { execFileSync } = require('child_process');
  const fs = require('fs');
  const os = require('os');
  const path = require('path');
  const config = fs.mkdtempSync(path.join(os.tmpdir(), 'halvek-forms-import-'));
  const folder = path.join(config, 'chromium/Default');
  fs.mkdirSync(folder, { recursive: true });
  const key = crypto.pbkdf2Sync('peanuts', 'saltysalt', 1, 16, 'sha1');
  const seal = (text) => {
    const cipher = crypto.createCipheriv('aes-128-cbc', key, Buffer.alloc(16, ' '));
    return Buffer.concat([Buffer.from('v10'), cipher.update(text), cipher.final()]).toString('hex');
  };
  const sqlite = (file, text) => execFileSync('sqlite3', [path.join(folder, file)], { input: text });
  sqlite('Login Data', `CREATE TABLE logins (origin_url VARCHAR NOT NULL, action_url VARCHAR, username_element VARCHAR,
      username_value VARCHAR, password_element VARCHAR, password_value BLOB, signon_realm VARCHAR NOT NULL,
      date_created INTEGER NOT NULL, blacklisted_by_user INTEGER NOT NULL, scheme INTEGER NOT NULL, id INTEGER PRIMARY KEY);
    INSERT INTO logins (origin_url, username_value, password_value, signon_realm, date_created, blacklisted_by_user, scheme)
      VALUES ('https://shop.test/login', 'alice', X'${seal('secret')}', 'https://shop.test/', 0, 0, 0);`);
  // 2100-01-01.
  const expiry = (4102444800n + 11644473600n) * 1000000n;
  sqlite('Cookies', `CREATE TABLE meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
    INSERT INTO meta VALUES ('version', '10');
    CREATE TABLE cookies (creation_utc INTEGER NOT NULL DEFAULT 0, host_key TEXT NOT NULL, name TEXT NOT NULL,
      value TEXT NOT NULL, path TEXT NOT NULL, expires_utc INTEGER NOT NULL, secure INTEGER NOT NULL,
      httponly INTEGER NOT NULL, encrypted_value BLOB DEFAULT '');
    INSERT INTO cookies (host_key, name, value, path, expires_utc, secure, httponly, encrypted_value) VALUES
      ('.shop.test', 'cart', '', '/', ${expiry}, 0, 0, X'${seal('3 items')}'),
      ('shop.test', 'theme', 'dark', '/', ${expiry}, 0, 1, X'');`);
  return config;
}

// File > Import from… > the one browser found, by the keyboard.
appTest('the forms example imports the logins and cookies of another browser from its menu',
  { env: { XDG_CONFIG_HOME: chromiumProfile() } },
  async ({ app, BrowserWindow, importer, session }) => {
    const listeners = app.listeners('ready');
    require('../../examples/forms/main');
    const detected = once(importer, 'update-supported-browsers');
    app.listeners('ready').find((listener) => !listeners.includes(listener))();
    await detected;

    const main = await until(() => BrowserWindow.getAllWindows().find((window) => window.getTitle() === 'Forms' && window.isVisible()));
    await until(async () => main.webContents.getURL().startsWith('http:') && !main.webContents.isLoading());
    const bar = BrowserWindow.getAllWindows().find((window) => window !== main && window.getBounds().height === 40);
    // The bar would miss the notice before its document is there.
    await until(() => evaluate(bar.webContents, `!!document.getElementById('text')`));
    // The keys go where the focus is, and each waits for the menu that the one before opens.
    await focusWindow('Forms');
    await xdotool('key', 'alt+f');
    await untilMenus(1);
    await xdotool('key', 'i');
    await untilMenus(2);
    await xdotool('key', 'Return');
    await until(async () => (await evaluate(bar.webContents, `document.getElementById('text').textContent`)) === 'Imported the logins and 2 cookies.');

    const { autofill, cookies } = session.fromPartition('');
    const logins = await new Promise((resolve) => autofill.getAutofillableLogins((list) => list.length && resolve(list)));
    assert.deepEqual(logins.map(({ signon_realm, username }) => [signon_realm, username]), [['https://shop.test/', 'alice']]);
    const jar = await until(() => new Promise((resolve) => cookies.get({ domain: 'shop.test' }, (error, list) => resolve(list.length === 2 && list))));
    assert.deepEqual(jar.map(({ name, value, httpOnly }) => [name, value, httpOnly]).sort(), [['cart', '3 items', false], ['theme', 'dark', true]]);
  });
