// The extensions example, run as a user would: it marks words, and its switch turns the extension off.
'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { getDisplay } = require('./support/display');
const { outFolder, scratch, startRuntime, test } = require('./support/harness');
const { geometry, run, screenshot, until, xdotool } = require('./support/x11');

const MARKER = '#ffe066';
const ON = '#3a6df0';
const OFF = '#c5cad6';

// Whether `color` is anywhere in the window.
async function shows(window, color) {
  const { x, y, width, height } = await geometry(window);
  const at = await screenshot();
  for (let row = y; row < y + height; row += 2) {
    for (let column = x; column < x + width; column += 2) if (at(column, row) === color) return true;
  }
  return false;
}

test('the example marks words on a page, and its switch turns the extension off', async () => {
  process.env.DISPLAY = await getDisplay();
  const example = path.join(scratch(), 'extensions');
  fs.cpSync(path.join(__dirname, '../../examples/extensions'), example, { recursive: true });
  const polyfill = 'node_modules/webextension-polyfill';
  fs.cpSync(path.join(outFolder, '../deps/npm', polyfill), path.join(example, polyfill), { recursive: true });

  const child = await startRuntime([`--source-root=${example}`]);
  const whileRunning = (ask) =>
    until(async () => {
      assert.ok(child.exitCode === null && child.signalCode === null, `It ended:\n${child.output.stderr}`);
      return ask();
    });
  const find = (name) =>
    whileRunning(async () =>
      (await run('xdotool', ['search', '--onlyvisible', '--name', `^${name}$`]).catch(() => '')).trim());
  try {
    const article = await find('An article');
    const manager = await find('Extensions');
    await whileRunning(() => shows(article, MARKER));
    await whileRunning(() => shows(manager, ON));

    await xdotool('windowactivate', '--sync', manager);
    await xdotool('key', 'Tab', 'space');
    await whileRunning(async () => (await shows(manager, OFF)) && !(await shows(manager, ON)));
  } finally {
    child.kill();
    await child.finished;
  }
});
