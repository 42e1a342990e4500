'use strict';

const assert = require('assert');
const { once } = require('events');
const fs = require('fs');
const path = require('path');
const { visit } = require('./support/connections');
const { appTest, defineTask, scratch, test } = require('./support/harness');
const { evaluate, serve } = require('./support/pages');
const { until, xdotool } = require('./support/x11');

const HALF = Buffer.alloc(1 << 20, 'x');

const attachment = (name, body = 'contents') => (request, response) => {
  response.setHeader('Content-Type', 'text/plain');
  response.setHeader('Content-Disposition', `attachment; filename="${name}"`);
  response.end(body);
};

// Sends half of a file, and leaves the rest to the test. A request for the rest gets it.
async function serveHalf(headers = {}) {
  const server = { responses: [] };
  const origin = await serve({
    '/file': (request, response) => {
      const start = Number(/\d+/.exec(request.headers.range ?? '0'));
      const size = 2 * HALF.length;
      response.writeHead(start ? 206 : 200, {
        'Content-Type': 'application/octet-stream',
        'Content-Length': size - start,
        ...(start && { 'Content-Range': `bytes ${start}-${size - 1}/${size}` }),
        ...headers,
      });
      server.onRequest?.(response, start) ?? response.write(HALF);
      server.responses.push(response);
    },
  });
  return Object.assign(server, { url: `${origin}/file` });
}

// Answers the next download with `done`, a promise of its last state.
const nextDownload = (session, savePath) =>
  new Promise((resolve) => {
    session.once('will-download', (event, item, source) => {
      if (savePath) item.setSavePath(savePath);
      resolve({ item, source, done: once(item, 'done').then(([, state]) => state) });
    });
  });

function download(page, url, savePath) {
  const started = nextDownload(page.session, savePath);
  page.downloadURL(url, false);
  return started;
}

async function updated(item, condition) {
  while (!condition()) await once(item, 'updated');
}

async function pressInDialog(url, key) {
  const find = () => xdotool('search', '--onlyvisible', '--name', url).catch(() => '');
  await xdotool('windowactivate', '--sync', await until(find), 'key', key);
}

appTest('a download is described, and written exactly where it is told', async ({ webContents }) => {
  const origin = await serve({ '/': '<a href="/file">file</a>', '/file': attachment('a b.txt') });
  const page = webContents.create({});
  await visit(page, origin);
  const target = path.join(scratch(), 'new folder', 'saved');
  const started = nextDownload(page.session, target);
  evaluate(page, 'document.links[0].click()');

  const { item, source, done } = await started;
  assert.equal(source, page);
  assert.deepEqual(
    [item.getURL(), item.getFilename(), item.getMimeType(), item.getContentDisposition()],
    [`${origin}/file`, 'a b.txt', 'text/plain', 'attachment; filename="a b.txt"'],
  );
  assert.deepEqual(
    [item.getState(), item.hasUserGesture(), item.promptForSaveLocation(), item.getTotalBytes()],
    ['progressing', true, false, 8],
  );
  assert.throws(() => item.setSavePath(1), TypeError);
  item.on('done', () => assert.deepEqual([item.isDone(), item.getReceivedBytes()], [true, 8]));

  assert.equal(await done, 'completed');
  assert.deepEqual(fs.readdirSync(path.dirname(target)), ['saved']);
  assert.equal(fs.readFileSync(target, 'utf8'), 'contents');
  await until(() => item.isDestroyed());
});

appTest('a paused download completes only when it is resumed', async ({ webContents }) => {
  const server = await serveHalf();
  const target = path.join(scratch(), 'saved');
  const page = webContents.create({});
  const { item, done } = await download(page, server.url, target);
  await updated(item, () => item.getReceivedBytes() === HALF.length);

  item.pause();
  await once(item, 'updated');
  server.responses[0].end(HALF);
  await visit(page, await serve({ '/': 'meanwhile' }));
  assert.deepEqual([item.isPaused(), item.canResume(), item.isDone()], [true, true, false]);
  assert.ok(item.getReceivedBytes() < item.getTotalBytes());

  page.forceClose();
  item.resume();
  assert.equal(await done, 'completed');
  assert.equal(fs.statSync(target).size, 2 * HALF.length);
});

appTest('a download that is stopped leaves the target alone', async ({ app, webContents }) => {
  const target = path.join(scratch(), 'saved');
  fs.writeFileSync(target, 'old');
  const page = webContents.create({});
  for (const [stop, states] of [
    [(event, item) => item.once('updated', () => item.cancel()), ['cancelled']],
    [(event, item) => item.cancel(), ['cancelled']],
    [(event) => event.preventDefault(), ['cancelled']],
    [(event, item) => item.once('updated', () => item.destroy()), []],
  ]) {
    const server = await serveHalf();
    const seen = [];
    const started = download(page, server.url, target);
    page.session.once('will-download', (event, item) => {
      item.on('done', (event, state) => seen.push(state));
      stop(event, item);
    });
    const { item } = await started;
    await until(() => server.responses[0].destroyed);
    assert.deepEqual([seen, item.isDestroyed()], [states, true]);
  }
  const { item, done } = await download(page, 'data:,small', target);
  item.on('updated', () => item.getReceivedBytes() > 0 && item.cancel());
  assert.equal(await done, 'cancelled');

  const staging = path.join(app.getPath('userData'), 'Incomplete Downloads', `${process.pid}`);
  await until(() => fs.readdirSync(staging).length === 0);
  assert.deepEqual(fs.readdirSync(path.dirname(target)), ['saved']);
  assert.equal(fs.readFileSync(target, 'utf8'), 'old');
});

appTest('an interrupted download is not complete until it is resumed', async ({ webContents }) => {
  const server = await serveHalf({ ETag: '"1"', 'Accept-Ranges': 'bytes' });
  const target = path.join(scratch(), 'saved');
  const { item, done } = await download(webContents.create({}), server.url, target);
  await updated(item, () => item.getReceivedBytes() === HALF.length);

  server.onRequest = (response) => response.destroy();
  server.responses[0].destroy();
  await updated(item, () => item.getState() === 'interrupted');
  assert.deepEqual([item.isDone(), item.canResume(), fs.existsSync(target)], [false, true, false]);

  server.onRequest = (response, start) => response.end(Buffer.alloc(2 * HALF.length - start));
  item.resume();
  assert.equal(await done, 'completed');
  assert.equal(fs.statSync(target).size, 2 * HALF.length);
});

appTest('a download that breaks off for good is never complete', async ({ webContents }) => {
  const origin = await serve({
    '/': (request, response) => {
      if (request.url.endsWith('sized')) response.setHeader('Content-Length', 2 * HALF.length);
      response.write(HALF, () => response.socket.end());
    },
  });
  const target = path.join(scratch(), 'saved');
  for (const kind of ['sized', 'chunked']) {
    const { item } = await download(webContents.create({}), `${origin}/?${kind}`, target);
    const state = await new Promise((resolve) => {
      item.on('updated', (event, state) => state !== 'progressing' && resolve(state));
      item.on('done', (event, state) => resolve(state));
    });
    assert.deepEqual([state, fs.existsSync(target)], ['interrupted', false], kind);
  }
});

appTest('a download that cannot be had or saved ends as interrupted', async ({ webContents }) => {
  const origin = await serve({ '/file': attachment('file') });
  const page = webContents.create({});
  const target = path.join(scratch(), 'saved');
  assert.equal(await (await download(page, `${origin}/missing`, target)).done, 'interrupted');
  const pageless = await download(page, 'blob:nothing', target);
  assert.deepEqual([pageless.source, await pageless.done], [null, 'interrupted']);
  assert.ok(!fs.existsSync(target));
  assert.equal(await (await download(page, `${origin}/file`, '/dev/null/x')).done, 'interrupted');
});

appTest('the user is offered a name inside the download folder', async ({ webContents }) => {
  const origin = await serve({
    '/hostile': attachment('../../.profile'),
    '/other': attachment('other'),
  });
  const root = scratch();
  const folder = path.join(root, 'not', 'yet');
  const page = webContents.create({});
  page.session.setDownloadPath(folder);

  const started = nextDownload(page.session);
  page.downloadURL(`${origin}/hostile`, true);
  const { item, done } = await started;
  const name = item.getFilename();
  assert.match(name, /^[^./][^/]*$/);
  assert.deepEqual([item.promptForSaveLocation(), item.getSavePath()], [true, '']);
  item.on('done', () => assert.equal(item.getSavePath(), path.join(folder, name)));
  await pressInDialog(item.getURL(), 'Return');
  assert.equal(await done, 'completed');

  const declined = await download(page, `${origin}/other`);
  await pressInDialog(`${origin}/other`, 'Escape');
  assert.equal(await declined.done, 'cancelled');

  const dropped = await download(page, `${origin}/other?again`);
  await until(() => xdotool('search', '--onlyvisible', '--name', 'again').catch(() => ''));
  dropped.item.cancel();
  await pressInDialog('again', 'Return');
  await visit(page, origin);
  assert.deepEqual([root, folder].map((each) => fs.readdirSync(each)), [['not'], [name]]);
});

const quitsMidway = defineTask(async ({ app, webContents }) => {
  const page = webContents.create({});
  const { item } = await download(page, (await serveHalf()).url, path.join(scratch(), 'saved'));
  await updated(item, () => item.getReceivedBytes() > 0);
  const { url } = await serveHalf();
  await download(page, url);
  await until(() => xdotool('search', '--onlyvisible', '--name', url).catch(() => ''));
  return app.getPath('userData');
});

test('quitting ends downloads and their dialogs, and leaves no parts behind', async () => {
  const userData = await quitsMidway.run();
  assert.deepEqual(fs.readdirSync(path.join(userData, 'Incomplete Downloads')), []);
});
