'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { once } = require('events');
const { appTest, writeFiles } = require('./support/harness');
const { acceptDialog, focusWindow, press } = require('./support/desktop');
const { evaluate } = require('./support/pages');
const { openWindow } = require('./support/windows');
const { until } = require('./support/x11');

const answers = [
  'savedURL',
  'canceledSaveURL',
  'appendedToURL',
  'fileSystemsLoaded',
  'fileSystemAdded',
  'fileSystemRemoved',
  'indexingTotalWorkCalculated',
  'indexingWorked',
  'indexingDone',
  'searchCompleted',
];

// Writes down the embedder's answers in the front end, and hands them on to it.
const recordAnswers = `(() => {
  globalThis.answers = [];
  for (const name of ${JSON.stringify(answers)}) {
    const original = DevToolsAPI[name];
    DevToolsAPI[name] = (...args) => {
      answers.push([name, ...args]);
      try {
        original?.apply(DevToolsAPI, args);
      } catch {}
    };
  }
  return 1;
})()`;

// Opens docked DevTools and answers a function that sends an embedder message as the front end
// itself does, and resolves with the answers since once `done` holds for them.
async function openFrontend() {
  return openFrontendOf((await openWindow({ width: 800, height: 600 }, '<h1>inspected</h1>')).webContents);
}

async function openFrontendOf(page) {
  page.openDevTools({ mode: 'bottom' });
  await once(page, 'devtools-opened');
  const frontend = page.devToolsWebContents;
  await evaluate(frontend, recordAnswers);
  let id = 1000;
  const send = async (method, params, done = (got) => got.length > 0) => {
    const start = await evaluate(frontend, 'answers.length');
    const message = JSON.stringify({ id: ++id, method, params });
    await evaluate(frontend, `DevToolsHost.sendMessageToEmbedder(${JSON.stringify(message)})`);
    return until(async () => {
      const got = (await evaluate(frontend, 'answers')).slice(start);
      return done(got) && got;
    });
  };
  return { page, frontend, send, answered: () => evaluate(frontend, 'answers') };
}

appTest('DevTools lists, indexes and searches the folders that the application adds', async () => {
  const folder = writeFiles({ 'a.js': 'const needle = 1;', 'sub/b.css': 'body { color: red }' });
  const other = writeFiles({ 'c.js': 'needle' });
  const { page, send, answered } = await openFrontend();
  assert.throws(() => page.addWorkSpace(''), { message: 'path cannot be empty' });

  page.addWorkSpace(folder);
  await until(async () => (await answered()).length === 1);
  const fileSystem = { fileSystemName: '', rootURL: '', fileSystemPath: folder };
  assert.deepStrictEqual(await answered(), [['fileSystemAdded', fileSystem]]);
  assert.deepStrictEqual(await send('requestFileSystems', []), [['fileSystemsLoaded', [fileSystem]]]);

  const progress = await send('indexPath', [7, folder], (got) => got.at(-1)?.[0] === 'indexingDone');
  assert.deepStrictEqual(progress[0], ['indexingTotalWorkCalculated', 7, folder, 2]);
  assert.deepStrictEqual(progress.at(-1), ['indexingDone', 7, folder]);

  const cases = [
    [[8, folder, 'needle'], [path.join(folder, 'a.js')]],
    [[9, folder, 'COLOR'], [path.join(folder, 'sub/b.css')]],
    [[10, folder, 'absent'], []],
    // A folder that was never added is neither indexed nor searched.
    [[11, other, 'needle'], []],
  ];
  for (const [params, files] of cases) {
    assert.deepStrictEqual(await send('searchInPath', params), [['searchCompleted', params[0], params[1], files]]);
  }
  assert.deepStrictEqual(await send('indexPath', [12, other]), [['indexingDone', 12, other]]);

  // The front end names no folder of its own.
  const before = (await answered()).length;
  await send('addFileSystem', [other], () => true);
  await send('requestFileSystems', []);
  assert.deepStrictEqual((await answered()).slice(before), [['fileSystemsLoaded', [fileSystem]]]);

  assert.deepStrictEqual(await send('removeFileSystem', [folder]), [['fileSystemRemoved', folder]]);
  assert.deepStrictEqual(await send('searchInPath', [13, folder, 'needle']), [['searchCompleted', 13, folder, []]]);
  assert.deepStrictEqual(await send('requestFileSystems', []), [['fileSystemsLoaded', []]]);
  page.closeDevTools();
});

appTest('DevTools saves through the save dialog, then to the same file', async () => {
  const folder = writeFiles({});
  const file = path.join(folder, 'saved.txt');
  const url = 'http://127.0.0.1/saved.txt';
  const { page, send } = await openFrontend();

  const saved = send('save', [url, 'one', false]);
  await acceptDialog(url, file);
  assert.deepStrictEqual(await saved, [['savedURL', url]]);
  assert.equal(fs.readFileSync(file, 'utf8'), 'one');

  assert.deepStrictEqual(await send('append', [url, ' two']), [['appendedToURL', url]]);
  assert.equal(fs.readFileSync(file, 'utf8'), 'one two');
  // No dialog the second time: the same file is written over.
  assert.deepStrictEqual(await send('save', [url, 'three', false]), [['savedURL', url]]);
  assert.equal(fs.readFileSync(file, 'utf8'), 'three');

  const other = 'http://127.0.0.1/other.txt';
  const cancelled = send('save', [other, 'never', true]);
  await focusWindow(other);
  await press('Escape');
  assert.deepStrictEqual(await cancelled, [['canceledSaveURL', other]]);
  // Appending to what was never saved answers nothing.
  await send('append', [other, 'never'], () => true);
  assert.deepStrictEqual(await send('append', [url, '!']), [['appendedToURL', url]]);
  assert.deepStrictEqual(fs.readdirSync(folder), ['saved.txt']);
  page.closeDevTools();
});

appTest('DevTools keep their own zoom, also when they open again', async () => {
  const ratio = async (frontend) => Math.round((await evaluate(frontend, 'devicePixelRatio')) * 100);
  const first = await openFrontend();
  await first.send('zoomIn', [], () => true);
  await until(async () => (await ratio(first.frontend)) === 110);
  first.page.closeDevTools();

  const { page, frontend, send } = await openFrontendOf(first.page);
  assert.equal(await ratio(frontend), 110);
  await send('bringToFront', [], () => true);
  assert.equal(await ratio(frontend), 110);
  await send('resetZoom', [], () => true);
  await until(async () => (await ratio(frontend)) === 100);
  page.closeDevTools();
});

// The text of the row that the Elements tree has selected, through the front end's shadow roots.
const selectedElement = `(() => {
  const find = (root) => {
    const row = root.querySelector('.elements-tree-outline li.selected');
    // The tree breaks its text where it may wrap.
    if (row) return row.textContent.replaceAll('\\u200b', '');
    for (const element of root.querySelectorAll('*')) {
      const found = element.shadowRoot && find(element.shadowRoot);
      if (found) return found;
    }
    return null;
  };
  return find(document);
})()`;

appTest('inspectElement opens DevTools at the element under the point', async () => {
  const html = '<body style="margin:0"><h1 id=marker style="margin:0;height:50px">Marker</h1><p id=other>Other</p>';
  const page = (await openWindow({ width: 800, height: 600 }, html)).webContents;
  const opened = once(page, 'devtools-opened');
  page.inspectElement(20, 20);
  await opened;
  const frontend = page.devToolsWebContents;
  const selects = (id) => until(async () => (await evaluate(frontend, selectedElement))?.includes(`id="${id}"`));
  await selects('marker');

  const { y } = await evaluate(page, 'JSON.parse(JSON.stringify(other.getBoundingClientRect()))');
  page.inspectElement(20, Math.ceil(y) + 5);
  await selects('other');
  page.closeDevTools();
});
