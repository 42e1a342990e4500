// What a script does with a page besides loading it: save, print, find, capture, input.
'use strict';

const assert = require('assert');
const { once } = require('events');
const fs = require('fs');
const path = require('path');
const { appTest, scratch } = require('./support/harness');
const { evaluate, load, serve } = require('./support/pages');
const { findWindows } = require('./support/desktop');
const { until, xdotool } = require('./support/x11');

const THREE_PAGES = `<style>div { height: 100px; break-after: page }</style>
  <div>one</div><div>two</div><div>three</div>`;

async function openPage(routes) {
  const { BrowserWindow } = require('lumeth');
  const window = new BrowserWindow({ width: 400, height: 300 });
  const origin = await serve(routes);
  window.notifyReady();
  await load(window.webContents, `${origin}/`);
  return window.webContents;
}

const saved = (page, file, type) =>
  new Promise((resolve, reject) => {
    const started = page.savePage(file, type, (error) => (error ? reject(error) : resolve()));
    assert.strictEqual(started, true);
  });

const printed = (page, settings) =>
  new Promise((resolve, reject) => {
    page._printToPDF(settings, (error, data) => (error ? reject(error) : resolve(data)));
  });

appTest('saves a page as complete HTML, as MHTML and as HTML only', async () => {
  const page = await openPage({
    '/': '<link rel=stylesheet href=look.css><p>saved words</p>',
    '/look.css': 'p { color: rgb(1, 2, 3) }',
  });
  const folder = scratch();
  const file = (name) => path.join(folder, name);

  await saved(page, file('p.html'), 'htmlcomplete');
  assert.match(fs.readFileSync(file('p.html'), 'utf8'), /saved words/);
  assert.deepStrictEqual(fs.readdirSync(file('p_files')), ['look.css']);
  assert.match(fs.readFileSync(file('p_files/look.css'), 'utf8'), /rgb\(1, 2, 3\)/);

  await saved(page, file('m.mhtml'), 'MHTML');
  const mhtml = fs.readFileSync(file('m.mhtml'), 'utf8');
  assert.match(mhtml, /MIME-Version: 1.0/);
  assert.match(mhtml, /rgb\(1, 2, 3\)/);

  await saved(page, file('h.html'), 'htmlOnly');
  assert.match(fs.readFileSync(file('h.html'), 'utf8'), /saved words/);
  assert.strictEqual(fs.existsSync(file('h_files')), false);

  assert.throws(() => page.savePage(file('x'), 'pdf', () => {}), TypeError);
  assert.strictEqual(
    page.savePage('', 'mhtml', () => assert.fail('answered a save that never began')),
    false,
  );
  await assert.rejects(saved(page, file('p.html/inside.html'), 'htmlonly'), {
    message: 'Fail to save page',
  });
});

appTest('prints and saves of one page take turns, and every print answers', async () => {
  const page = await openPage({ '/': THREE_PAGES });
  const file = path.join(scratch(), 'beside.mhtml');
  const [first, save, second, ranged] = await Promise.all([
    printed(page, { requestID: 1 }),
    saved(page, file, 'mhtml'),
    printed(page, { requestID: 2, landscape: true }),
    printed(page, { requestID: 3, pageRange: [{ from: 2, to: 3 }] }),
  ]);
  assert.strictEqual(save, undefined);
  for (const pdf of [first, second]) {
    assert.ok(Buffer.isBuffer(pdf));
    assert.strictEqual(pdf.subarray(0, 5).toString(), '%PDF-');
    assert.match(pdf.toString('latin1'), /\/Count 3\b/);
  }
  assert.match(ranged.toString('latin1'), /\/Count 2\b/);
  assert.ok(fs.statSync(file).size > 0);

  // A page with no document has nothing to print or save.
  const empty = new (require('lumeth').BrowserWindow)({ show: false }).webContents;
  await assert.rejects(printed(empty, { requestID: 1 }), { message: 'Fail to generate PDF' });
  await assert.rejects(saved(empty, file, 'mhtml'), { message: 'Fail to save page' });
});

appTest('prints to what the print dialog names, and nowhere when it is cancelled', async () => {
  const page = await openPage({ '/': THREE_PAGES });
  assert.throws(() => page.print('silent'), TypeError);
  const dialog = async () => {
    page.print({ silent: true, printBackground: true });
    const [id] = await until(() => findWindows('Print'));
    await xdotool('windowactivate', '--sync', id);
    return id;
  };

  await dialog();
  await xdotool('key', 'Escape');
  await until(async () => (await findWindows('Print')).length === 0);

  const file = path.join(scratch(), 'printed.pdf');
  await dialog();
  // The dialog's own printer for want of others writes a file, whose name is in its field.
  await xdotool('key', 'alt+f', 'ctrl+a');
  await xdotool('type', file);
  await xdotool('key', 'Return');
  await until(() => fs.existsSync(file) && /\/Count 3\b/.test(fs.readFileSync(file, 'latin1')));
  assert.deepStrictEqual(await findWindows('Print'), []);

  // The dialog goes with its page.
  await dialog();
  require('lumeth').BrowserWindow.getAllWindows().find((window) => window.webContents === page).destroy();
  await until(async () => (await findWindows('Print')).length === 0);
});

appTest('finds text, and counts its requests', async () => {
  const page = await openPage({ '/': '<p>apple pie, apple tart and Apple juice</p>' });
  const found = once(page, 'found-in-page');
  const id = page.findInPage('apple');
  const [, result] = await found;
  assert.deepStrictEqual(result, {
    requestId: id,
    matches: 3,
    selectionArea: { x: 0, y: 0, width: 0, height: 0 },
    activeMatchOrdinal: 1,
    finalUpdate: true,
  });

  assert.throws(() => page.findInPage(''), { message: 'Must provide a non-empty search content' });
  const matchingCase = once(page, 'found-in-page');
  assert.strictEqual(page.findInPage('Apple', { matchCase: true }), id + 2);
  assert.strictEqual((await matchingCase)[1].matches, 1);
  page.stopFindInPage('clearSelection');
});

appTest('captures what the page shows, at the size asked', async () => {
  const page = await openPage({ '/': '<body style="margin:0;background:#f00"></body>' });
  const capture = (...args) => new Promise((resolve) => page.capturePage(...args, resolve));
  const isRed = (image) => {
    const bitmap = image.toBitmap();
    for (let at = 0; at < bitmap.length; at += 4) {
      if (bitmap[at] > 30 || bitmap[at + 1] > 30 || bitmap[at + 2] < 220) return false;
    }
    return bitmap.length > 0;
  };

  const part = await capture({ x: 10, y: 20, width: 50, height: 40 });
  assert.deepStrictEqual(part.getSize(), { width: 50, height: 40 });
  assert.ok(isRed(part));
  const whole = await capture({ x: 0, y: 0, width: 0, height: 0 });
  const shown = await evaluate(page, '({ width: innerWidth, height: innerHeight })');
  assert.deepStrictEqual(whole.getSize(), shown);
  assert.ok(isRed(whole));
  assert.throws(() => page.capturePage(5, () => {}), TypeError);

  // One that is not shown paints nothing, and the engine would wait for it for good.
  const hidden = require('lumeth').webContents.create({});
  await load(hidden, 'data:text/html,<body style="background:#f00">');
  assert.ok((await new Promise((resolve) => hidden.capturePage(resolve))).isEmpty());
});

appTest('copies the image at a point', async ({ clipboard }) => {
  const red = await openPage({ '/': '<body style="margin:0;background:#f00">' });
  const png = (await new Promise((resolve) => red.capturePage({ x: 0, y: 0, width: 7, height: 5 }, resolve))).toPNG();
  const page = await openPage({
    '/': '<body style="margin:0"><img src=red.png style="display:block"><p>words</p>',
    '/red.png': (request, response) => response.end(png),
  });
  clipboard.writeText('before');
  page.copyImageAt(3, 2);
  const copied = await until(() => !clipboard.readImage().isEmpty() && clipboard.readImage());
  assert.deepStrictEqual(copied.getSize(), { width: 7, height: 5 });
});

appTest('types and clicks as a user would', async () => {
  const page = await openPage({
    '/': `<input id=field style="position:absolute;left:0;top:0;width:200px;height:30px">
      <script>clicks = []; onmousedown = (e) => clicks.push([e.button, e.clientX, e.clientY])</script>`,
  });
  page.sendInputEvent({ type: 'mouseDown', x: 10, y: 10, button: 'left', clickCount: 1 });
  page.sendInputEvent({ type: 'mouseUp', x: 10, y: 10, button: 'left', clickCount: 1 });
  for (const keyCode of ['h', 'i', 'H']) page.sendInputEvent({ type: 'char', keyCode });
  page.sendInputEvent({ type: 'keyDown', keyCode: 'Backspace' });
  page.sendInputEvent({ type: 'keyUp', keyCode: 'Backspace' });
  // The input comes in order, but the debugger that reads the field takes another way to it.
  await until(async () => (await evaluate(page, 'field.value')) === 'hi');
  assert.deepStrictEqual(await evaluate(page, 'clicks'), [[0, 10, 10]]);

  for (const event of [{ type: 'scroll' }, {}, { type: 'char' }]) {
    assert.throws(() => page.sendInputEvent(event), { message: 'Invalid event object' });
  }
});

appTest('edits the focused field', async () => {
  const page = await openPage({ '/': '<input id=field value=hello>' });
  // Qt's actions, the protocol's input and the debugger that reads the field take three ways to it.
  const reads = (expression, expected) =>
    until(async () => JSON.stringify(await evaluate(page, expression)) === JSON.stringify(expected));
  await evaluate(page, 'field.focus()');
  page.selectAll();
  await reads('[field.selectionStart, field.selectionEnd]', [0, 5]);
  page.replace('bye');
  await reads('field.value', 'bye');
  page.selectAll();
  await reads('[field.selectionStart, field.selectionEnd]', [0, 3]);
  page.delete();
  await reads('field.value', '');
  page.undo();
  await reads('field.value', 'bye');
  page.selectAll();
  await reads('[field.selectionStart, field.selectionEnd]', [0, 3]);
  page.collapseSelection();
  await reads('[field.selectionStart, field.selectionEnd]', [3, 3]);
});

appTest('zooms as the wheel asks while Ctrl is down', async () => {
  const page = await openPage({ '/': '<body style="height:3000px">' });
  const { x, y } = page.getOwnerBrowserWindow().getContentBounds();
  await xdotool('mousemove', x + 50, y + 50);
  const zoomed = once(page, 'contents-zoom-change');
  await xdotool('keydown', 'ctrl', 'click', 5, 'keyup', 'ctrl');
  assert.deepStrictEqual((await zoomed).slice(1), [false]);
  assert.strictEqual(page.getZoomPercent(), 90);
  // The page does not scroll with it.
  assert.strictEqual(await evaluate(page, 'scrollY'), 0);
});

appTest('unregisters the service worker of the page', async () => {
  const page = await openPage({
    '/': '<p>controlled</p>',
    '/worker.js': (request, response) => {
      response.writeHead(200, { 'Content-Type': 'text/javascript' });
      response.end('');
    },
  });
  const unregister = () => new Promise((resolve) => page.unregisterServiceWorker(resolve));
  assert.strictEqual(await unregister(), false);
  await evaluate(page, "navigator.serviceWorker.register('worker.js', { scope: './' }).then(() => 0)");
  assert.strictEqual(await unregister(), true);
  assert.strictEqual(await evaluate(page, 'navigator.serviceWorker.getRegistrations().then((all) => all.length)'), 0);
});

appTest('mutes, zooms, emulates a device and tells the preferred size', async () => {
  const page = await openPage({ '/': '<div id=box style="width:100px;height:100px"></div>' });
  assert.strictEqual(page.isAudioMuted(), false);
  page.setAudioMuted(true);
  assert.strictEqual(page.isAudioMuted(), true);

  const percents = [];
  for (const step of ['zoomIn', 'zoomIn', 'zoomOut', 'zoomReset']) {
    page[step]();
    percents.push(page.getZoomPercent());
  }
  assert.deepStrictEqual(percents, [110, 125, 110, 100]);
  page.setZoomLevel(1);
  assert.strictEqual(page.getZoomPercent(), 120);
  page.setZoomLevel(0);

  const shown = await evaluate(page, 'innerWidth');
  page.enableDeviceEmulation({
    screenPosition: 'desktop',
    screenSize: { width: 640, height: 960 },
    viewSize: { width: 320, height: 480 },
  });
  await until(async () => (await evaluate(page, 'innerWidth')) === 320);
  assert.deepStrictEqual(await evaluate(page, '[innerHeight, screen.width]'), [480, 640]);
  page.disableDeviceEmulation();
  await until(async () => (await evaluate(page, 'innerWidth')) === shown);

  assert.throws(() => page.getPreferredSize(), { message: '`callback` is a required field' });

  assert.strictEqual(page.getWebRTCIPHandlingPolicy(), 'default');
  page.setWebRTCIPHandlingPolicy('default_public_interface_only');
  page.setWebRTCIPHandlingPolicy('no such policy');
  assert.strictEqual(page.getWebRTCIPHandlingPolicy(), 'default_public_interface_only');

  page.enablePreferredSizeMode(true);
  // The size that the end of the emulation brought may still be on its way.
  const sized = new Promise((resolve) => {
    page.on('preferred-size-changed', function tall(event, size) {
      if (size.height < 900) return;
      page.off('preferred-size-changed', tall);
      resolve(size);
    });
  });
  await evaluate(page, 'box.style.height = "900px"');
  const size = await sized;
  assert.deepStrictEqual(await new Promise((resolve) => page.getPreferredSize(resolve)), size);
});
