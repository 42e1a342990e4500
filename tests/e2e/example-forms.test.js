'use strict';

const assert = require('assert/strict');
const { once } = require('events');
const { appTest } = require('./support/harness');
const { evaluate } = require('./support/pages');
const { click, until, xdotool } = require('./support/x11');

async function centre(window, contents, selector) {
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
