// What a page in a window makes of the user's mouse and keyboard.
'use strict';

const assert = require('assert');
const { once } = require('events');
const path = require('path');
const { getDisplay } = require('./support/display');
const { appTest, defineTask, test, writeFiles } = require('./support/harness');
const { evaluate, serve } = require('./support/pages');
const { openWindow, record } = require('./support/windows');
const { click, screenshot, states, until, untilColor, xdotool } = require('./support/x11');

const GREEN = '#00ff00';

// Answers the window and a point of the screen, (20, 30) in its page, once it shows there.
async function show(html) {
  const window = await openWindow({}, `<body style="margin:0;background:${GREEN}">${html}`);
  const point = await until(async () => {
    const { x, y } = window.getContentBounds();
    return (await screenshot())(x, y) === GREEN && [x + 20, y + 30];
  });
  return { window, page: window.webContents, point };
}

appTest('tells the link under the pointer', async () => {
  const { page, point } = await show(
    '<a href="http://target.test/" style="display:block;height:100px"></a>',
  );
  const [[, ...args]] = await Promise.all([
    once(page, 'update-target-url'),
    xdotool('mousemove', ...point),
  ]);
  assert.deepStrictEqual(args, ['http://target.test/', 20, 30]);
});

appTest('describes what a context menu is asked for', async ({ clipboard }) => {
  const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="99" height="99"/>';
  const { page, point } = await show(
    `<a href="http://link.test/" title="tip" style="display:block;height:50px">words</a>
     <textarea style="display:block;height:50px">typed</textarea>
     <iframe srcdoc="<img src='data:image/svg+xml,${encodeURIComponent(svg)}'>"></iframe>`,
  );
  async function menuAt(down, ...keys) {
    const asked = once(page, 'context-menu');
    await click(point[0], point[1] + down, 3);
    const params = (await asked)[1];
    return Object.fromEntries(keys.map((key) => [key, params[key] ?? params.editFlags[key]]));
  }
  const link = {
    x: 20,
    y: 30,
    linkURL: 'http://link.test/',
    linkText: 'words',
    pageURL: page.getURL(),
    titleText: 'tip',
    mediaType: 'none',
    hasImageContents: false,
    isEditable: false,
    menuSourceType: 'mouse',
  };
  assert.deepStrictEqual(await menuAt(0, ...Object.keys(link)), link);
  const image = { frameURL: 'about:srcdoc', mediaType: 'image', hasImageContents: true };
  assert.deepStrictEqual(await menuAt(110, ...Object.keys(image)), image);

  clipboard.clear();
  assert.deepStrictEqual(await menuAt(50, 'isEditable', 'canPaste'), { isEditable: true, canPaste: false });
  clipboard.writeText('text');
  assert.deepStrictEqual(await menuAt(50, 'canPaste'), { canPaste: true });
});

appTest('goes full screen, and Escape puts the window back as it was', async () => {
  const { window, page, point } = await show('');
  await click(...point);
  const log = record(window, ['enter-html-full-screen', 'leave-html-full-screen']);
  const enter = () => evaluate(page, 'document.documentElement.requestFullscreen()');
  const hasLeft = () => until(() => evaluate(page, '!document.fullscreenElement'));

  await enter();
  await until(async () => (await states(window)).includes('FULLSCREEN'));
  await xdotool('key', 'Escape');
  await hasLeft();
  assert.equal(window.isFullScreen(), false);

  window.setFullScreen(true);
  await enter();
  await Promise.all([
    once(window, 'leave-html-full-screen'),
    evaluate(page, 'document.exitFullscreen()'),
  ]);
  assert.equal(window.isFullScreen(), true);
  assert.deepStrictEqual(
    log.map((name) => name.split('-')[0]),
    ['enter', 'leave', 'enter', 'leave'],
  );
});

appTest('can ask for full screen again after a refusal', async () => {
  const { window, page } = await show('');
  const ask = () => evaluate(page, 'document.body.requestFullscreen().catch(() => {})');
  let granted = false;
  page.session.setPermissionRequestHandler((...args) => args.at(-1)(granted));
  await ask();
  await until(() => evaluate(page, '!document.fullscreenElement'));
  assert.equal(window.isFullScreen(), false);

  granted = true;
  await Promise.all([once(window, 'enter-html-full-screen'), ask()]);
});

appTest('is unresponsive while it leaves input unanswered', async () => {
  let hung;
  const isHung = new Promise((resolve) => (hung = resolve));
  const origin = await serve({
    '/': (request, response) => hung(response.setHeader('Access-Control-Allow-Origin', '*')),
  });
  const { page, point } = await show('');
  evaluate(page, `x = new XMLHttpRequest(); x.open('GET', '${origin}', false); x.send()`);
  const response = await isHung;

  await Promise.all([once(page, 'unresponsive'), click(...point)]);
  response.end();
  await once(page, 'responsive');
});

appTest('survives windows that it may not open', async () => {
  const { page, point } = await show(
    '<a href="about:blank" target="_blank" rel="opener" style="display:block;height:100px"></a>',
  );
  process.on('add-new-contents', (event) => event.preventDefault());
  // A page ignores input while it is opening a window. Its timers wait until that is over.
  await evaluate(page, 'clicks = 0; onclick = onauxclick = () => { setTimeout(() => clicks++) }');
  await evaluate(page, 'open(); open("", "", "noopener"); open("about:blank", "name", "popup"); 0');
  for (const button of [1, 2]) {
    await click(...point, button);
    await until(() => evaluate(page, `clicks === ${button}`));
  }

  const other = await openWindow({}, '<title>other</title>');
  assert.equal(await evaluate(other.webContents, 'document.title'), 'other');
});

const ONE_PIXEL =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==';

// Drags a file out of one window and drops it on a page in another, which turns green once it
// would take the drop and then names what it got in its title.
const dragsAFile = defineTask(async ({ BrowserWindow, nativeImage }, file) => {
  const source = await openWindow(
    { x: 0, y: 0, width: 200, height: 200 },
    '<title>up</title><body style="margin:0;height:100vh" onmousedown="document.title = \'down\'">',
  );
  const target = await openWindow(
    { x: 400, y: 0, width: 200, height: 200 },
    `<title>none</title><body style="margin:0;height:100vh;background:#0000ff"
       ondragover="event.preventDefault(); document.body.style.background = '${GREEN}'"
       ondrop="event.preventDefault(); document.title = [...event.dataTransfer.files].map((f) => f.name)">`,
  );
  const icon = nativeImage.createFromDataURL(ONE_PIXEL);
  const errors = [{ files: [], icon }, { file }].map((item) => {
    try {
      source.webContents.startDrag(item);
    } catch (error) {
      return error.message;
    }
  });

  const from = source.getContentBounds();
  const to = target.getContentBounds();
  await untilColor(to.x + 100, to.y + 100, '#0000ff');
  await xdotool('mousemove', from.x + 50, from.y + 50);
  await xdotool('mousedown', 1);
  // A drag starts only while the runtime knows the button to be held, which it may not yet know
  // when xdotool returns.
  await until(() => source.webContents.getTitle() === 'down');
  console.log(`dragging to ${to.x + 100} ${to.y + 100}`);
  // Returns once the test has dropped the file.
  source.webContents.startDrag({ file, icon });
  await until(() => target.webContents.getTitle() !== 'none');
  return { errors, dropped: target.webContents.getTitle() };
});

test('drags files out of a page for another to take', async () => {
  const file = path.join(writeFiles({ 'dragged.txt': 'x' }), 'dragged.txt');
  const child = await dragsAFile.start({ input: file });
  process.env.DISPLAY = await getDisplay();
  const [, x, y] = (await until(() => /dragging to (\d+) (\d+)/.exec(child.output.stdout))).map(Number);
  for (let step = 0; (await screenshot())(x, y) !== GREEN; step++) {
    assert.ok(child.exitCode === null && child.signalCode === null, child.output.stderr);
    await xdotool('mousemove', x + (step % 9), y);
  }
  await xdotool('mouseup', 1);
  const { code, stdout, stderr } = await child.finished;
  assert.equal(code, 0, stderr);
  const { errors, dropped } = JSON.parse(/returned (.*)/.exec(stdout)[1]).value;
  assert.deepStrictEqual(errors, ['There is nothing to drag', 'icon must be set']);
  assert.equal(dropped, 'dragged.txt');
});
