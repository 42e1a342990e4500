'use strict';

const assert = require('assert');
const { spawn } = require('child_process');
const path = require('path');
const { setTimeout: sleep } = require('timers/promises');
const { appTest, writeFiles } = require('./support/harness');
const { acceptDialog, findWindows, focusWindow, press } = require('./support/desktop');
const { click, geometry, property, until, windowId } = require('./support/x11');

const NO_LINKS = 1;

function showBox(dialog, title, { buttons = [], defaultId = 0, options = 0, window = null } = {}) {
  return new Promise((resolve) => {
    dialog.showMessageBox(4, buttons, defaultId, 7, options, title, 'Go on?', '', null, window, resolve);
  });
}

const ask = (show, settings) => new Promise((resolve) => show(settings, (...all) => resolve(all)));

appTest('a message box answers the button, or the cancel id', async ({ dialog }) => {
  const clickLink = async (id) => {
    const { x, y, width, height } = await geometry(id);
    await click(x + (width >> 1), y + (height >> 1));
  };
  const cases = [
    [{ buttons: ['Yes', 'Maybe'] }, clickLink, 1],
    [{ buttons: ['Yes', 'Maybe'] }, 'Escape', 7],
    [{ buttons: ['Yes', 'Maybe'] }, 'Return', 0],
    [{ buttons: ['Yes', 'Maybe'], defaultId: 1 }, 'Return', 1],
    [{ buttons: ['Maybe', 'yes', 'NO'], defaultId: 2 }, 'Return', 2],
    [{ buttons: ['OK', 'ok'] }, 'Return', 1],
    [{ buttons: ['OK', 'Cancel'] }, 'Escape', 1],
    [{ buttons: ['OK', 'Cancel'], options: NO_LINKS }, 'Escape', 7],
    [{ buttons: [] }, 'Return', 7],
  ];
  for (const [index, [settings, action, expected]] of cases.entries()) {
    const response = showBox(dialog, `Box ${index}`, settings);
    const id = await focusWindow(`Box ${index}`);
    await (typeof action === 'string' ? press(action) : action(id));
    assert.deepEqual([index, await response], [index, expected]);
  }
});

appTest('a box fits the screen, whatever its text and buttons', async ({ dialog }) => {
  const labels = (count) => Array.from({ length: count }, (_, index) => `Choice ${index}`);
  const cases = [
    [[], 0, 'w'.repeat(900), 'line\n'.repeat(150)],
    [[], 0, 'w'.repeat(2 ** 21), ''],
    [[], 0, 'word '.repeat(2 ** 19), ''],
    [['OK'], 0, 'Heading', 'w'.repeat(2 ** 21)],
    [labels(40), 0, 'Links', ''],
    [labels(15), NO_LINKS, 'Buttons', ''],
    [labels(40), NO_LINKS, 'Buttons', ''],
  ];
  for (const [index, [buttons, options, message, detail]] of cases.entries()) {
    const response = new Promise((resolve) => {
      dialog.showMessageBox(0, buttons, 0, 7, options, `Big ${index}`, message, detail, null, null, resolve);
    });
    const { x, y, width, height } = await geometry(await focusWindow(`Big ${index}`));
    const fits = x >= 0 && y >= 0 && x + width <= 1280 && y + height <= 1024;
    assert.ok(fits, `${index}: ${width} x ${height} at ${x}, ${y}`);
    await press('Escape');
    assert.equal(await response, 7);
  }
});

appTest('timers and promises run while two boxes are open', async ({ app, dialog }) => {
  const first = showBox(dialog, 'First', { buttons: ['OK'] });
  const second = showBox(dialog, '', { buttons: ['OK'] });
  await focusWindow(app.getName());
  await focusWindow('First');
  assert.equal(await sleep(1, 'ran'), 'ran');

  await press('Return');
  assert.equal(await first, 0);
  await focusWindow(app.getName());
  await press('Escape');
  assert.equal(await second, 7);
});

appTest('the synchronous forms return the answer', async ({ dialog }) => {
  // This script is about to wait, so another process has to press the key.
  const acceptLater = (title) =>
    spawn('node', ['-e', `require('./support/desktop').acceptDialog('${title}')`], { cwd: __dirname });
  const file = path.join(writeFiles({ 'a.txt': '' }), 'a.txt');

  acceptLater('Box');
  assert.equal(dialog.showMessageBox(2, ['A', 'B'], 1, 7, 0, 'Box', 'm', 'd', null, null, 5), 1);
  acceptLater('Error');
  assert.equal(dialog.showErrorBox('Title', 'Content'), undefined);
  acceptLater('Open');
  assert.deepEqual(dialog.showOpenDialog({ title: 'Open', defaultPath: file, filters: [5] }), [file]);
  acceptLater('Save');
  assert.equal(dialog.showSaveDialog({ title: 'Save', defaultPath: `${file}.new` }), `${file}.new`);
  assert.throws(() => dialog.showMessageBox(0, [], 0, 0, 0, '', '', '', null, undefined), /index 9/);
});

appTest('file dialogs follow their settings', async ({ dialog }) => {
  const deep = `${'d'.repeat(200)}/${'f'.repeat(100)}.txt`;
  const folder = writeFiles({ 'a.txt': '', 'b.txt': '', 'one/x': '', 'two/x': '', [deep]: '' });
  const inFolder = (...names) => names.map((name) => path.join(folder, name));
  const filters = [{ name: 'Any', extensions: ['*'] }, { name: 'Text', extensions: ['txt', 'md'] }];
  const { showOpenDialog: open, showSaveDialog: save } = dialog;
  const cases = [
    [open, { defaultPath: folder }, 'a.txt', inFolder('a.txt')],
    [open, { defaultPath: inFolder(deep)[0] }, '', inFolder(deep)],
    [open, { defaultPath: folder, properties: 4 }, '"b.txt" "a.txt"', inFolder('b.txt', 'a.txt')],
    [open, { defaultPath: folder, properties: 2 + 4 }, '"one" "two"', inFolder('one', 'two')],
    [save, { defaultPath: inFolder('report')[0], filters }, '', inFolder('report.txt')[0]],
    [save, { defaultPath: folder }, 'plain', inFolder('plain')[0]],
  ];
  for (const [index, [show, settings, text, expected]] of cases.entries()) {
    const answer = ask(show, { title: `Files ${index}`, ...settings });
    await acceptDialog(`Files ${index}`, text);
    assert.deepEqual(await answer, [true, expected]);
  }

  for (const [title, show, expected] of [['Open', open, []], ['Save', save, '']]) {
    const answer = ask(show, { title });
    await focusWindow(title);
    await press('Escape');
    assert.deepEqual(await answer, [false, expected]);
  }

  const created = ask(open, { title: 'Create', defaultPath: folder, properties: 32 });
  await acceptDialog('Create', 'new.txt');
  await until(async () => (await findWindows('Create')).length === 2);
  await focusWindow('Create');
  await press('alt+y');
  assert.deepEqual(await created, [true, inFolder('new.txt')]);
});

appTest('dialogs belong to their window, and go with it', async ({ BrowserWindow, dialog }) => {
  const window = new BrowserWindow({});
  const response = showBox(dialog, 'Owned', { buttons: ['OK'], window });
  const owner = await property(await focusWindow('Owned'), 'WM_TRANSIENT_FOR');
  assert.ok(owner.endsWith(windowId(window).toString(16)), owner);

  // The question about overwriting runs in a loop of the toolkit's own.
  const other = new BrowserWindow({});
  const defaultPath = path.join(writeFiles({ taken: '' }), 'taken');
  const saved = ask(dialog.showSaveDialog, { title: 'Save', defaultPath, window: other });
  await acceptDialog('Save');
  await until(async () => (await findWindows('Save')).length === 2);

  window.destroy();
  other.destroy();
  assert.deepEqual([await response, await saved], [7, [false, '']]);
  await until(async () => (await findWindows('(Owned|Save)')).length === 0);
});

appTest('a parent is a live window or null', ({ BrowserWindow, dialog }) => {
  const closed = new BrowserWindow({ show: false });
  closed.destroy();
  for (const wrong of [{}, 5, closed]) {
    const box = () => dialog.showMessageBox(0, [], 0, 0, 0, 'Wrong', '', '', null, wrong, () => {});
    assert.throws(box, { name: 'TypeError', message: /index 9/ });
    for (const show of [dialog.showOpenDialog, dialog.showSaveDialog]) {
      assert.throws(() => show({ title: 'Wrong', window: wrong }, () => {}), { name: 'TypeError', message: /index 0/ });
    }
  }
});

appTest('a blocking dialog is cancelled when its window goes', ({ BrowserWindow, dialog }) => {
  const window = new BrowserWindow({});
  window.webContents.on('did-finish-load', () => window.destroy());
  window.loadURL('data:,');
  assert.equal(dialog.showMessageBox(0, ['OK'], 0, 7, 0, 'Blocking', '', '', null, window), 7);
});
