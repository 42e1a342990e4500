// The example browser, used as a user would: from the command line, the mouse and the keyboard.
'use strict';

const assert = require('assert');
const path = require('path');
const { getDisplay } = require('./support/display');
const { startRuntime, test } = require('./support/harness');
const { serve } = require('./support/pages');
const { geometry, property, run, screenshot, until, xdotool } = require('./support/x11');

const RED = '#ff0000';
const BLUE = '#0000ff';
const GREEN = '#00ff00';
const ACTIVE_TAB = '#ffffff';
const FRAME = '#dfe3ea';

// A page of one colour that is all a link to /three.
const page = (title, color) =>
  `<title>${title}</title><body style="margin:0"><a href="/three" style="display:block;height:100vh;background:${color}"></a>`;

test('opens tabs, follows a Ctrl-click into another, and closes one', async () => {
  process.env.DISPLAY = await getDisplay();
  const seen = [];
  const answer = (title, color) => (request, response) => {
    seen.push(request.url);
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(page(title, color));
  };
  const origin = await serve({
    '/one': answer('One', RED),
    '/two': answer('Two', BLUE),
    '/three': answer('Three', GREEN),
  });
  const example = path.join(__dirname, '../../examples/browser');
  const child = await startRuntime([`--source-root=${example}`, `${origin}/one`, `${origin}/two`]);
  // Asks until the answer is truthy, as long as the browser runs.
  const whileRunning = (ask) =>
    until(async () => {
      assert.ok(child.exitCode === null && child.signalCode === null, `It ended:\n${child.output.stderr}`);
      return ask();
    });
  try {
    const window = await whileRunning(async () => (await run('xdotool', ['search', '--onlyvisible', '--name', 'Browser$']).catch(() => '')).trim());
    const { x, y, width, height } = await geometry(window);
    const center = [x + Math.round(width / 2), y + Math.round(height / 2)];
    const colorAt = async (...point) => (await screenshot())(...point);

    // The first tab shows, the second loads behind it.
    await whileRunning(async () => (await colorAt(...center)) === RED && seen.includes('/two'));
    // The page's title reaches the window after its first paint, at times.
    await whileRunning(async () => /One – Browser/.test(await property(window, '_NET_WM_NAME')));
    assert.equal(await colorAt(x + 16, y + 30), ACTIVE_TAB);

    await xdotool('mousemove', ...center);
    await xdotool('keydown', 'ctrl');
    await xdotool('click', 1);
    await xdotool('keyup', 'ctrl');
    await whileRunning(() => seen.includes('/three'));
    assert.equal(await colorAt(...center), RED);

    // Closing the first tab shows the one that the click opened next to it.
    await xdotool('key', 'ctrl+w');
    await whileRunning(async () => (await colorAt(...center)) === GREEN);
    await whileRunning(async () => /Three – Browser/.test(await property(window, '_NET_WM_NAME')));
    const strip = await screenshot();
    assert.deepStrictEqual([strip(x + 16, y + 30), strip(x + width - 40, y + 30)], [ACTIVE_TAB, FRAME]);
    assert.deepStrictEqual(seen.sort(), ['/one', '/three', '/two']);
  } finally {
    child.kill();
    await child.finished;
  }
});
