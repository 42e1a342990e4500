'use strict';

const assert = require('assert');
const { once } = require('events');
const net = require('net');
const { appTest } = require('./support/harness');
const { evaluate, load, serve } = require('./support/pages');
const { renderers } = require('./support/processes');

const LOAD_EVENTS = [
  'did-start-loading',
  'did-start-navigation',
  'load-start',
  'did-get-redirect-request',
  'navigation-entry-commited',
  'did-finish-navigation',
  'did-navigate',
  'did-navigate-in-page',
  'did-fail-provisional-load',
  'did-fail-load',
  'document-available',
  'dom-ready',
  'document-onload',
  'did-finish-load',
  'did-stop-loading',
  'crashed',
];

// Answers a function that hands over the events since it was last called. A navigation handle is
// recorded as its URL.
function record(contents, names = LOAD_EVENTS) {
  const events = [];
  for (const name of names) {
    contents.on(name, (event, ...args) => {
      events.push([name, ...args.map((arg) => arg?.getURL?.() ?? arg)]);
    });
  }
  return () => events.splice(0);
}

const next = async (contents, name) => (await once(contents, name)).slice(1);

const started = (url) => [
  ['did-start-loading'],
  ['did-start-navigation', url],
  ['load-start', url, true, false],
];

const loaded = (url) => [
  ['navigation-entry-commited', url, false, false],
  ['did-finish-navigation', url],
  ['did-navigate', url, false],
  ['document-available'],
  ['dom-ready'],
  ['document-onload'],
  ['did-finish-load', url],
  ['did-stop-loading'],
];

async function refusedUrl() {
  const server = net.createServer();
  await once(server.listen(0, '127.0.0.1'), 'listening');
  const url = `http://127.0.0.1:${server.address().port}/`;
  await once(server.close(), 'close');
  return url;
}

appTest('a load, a fragment change and a redirect', async ({ webContents }) => {
  const origin = await serve({
    '/a': 'a',
    '/b': '<script src="/empty.js"></script>',
    '/moved': (request, response) => {
      response.sendDate = false;
      response.writeHead(302, { Location: '/b', Connection: 'close', 'Content-Length': 0 }).end();
    },
  });
  const [a, b, moved] = ['/a', '/b', '/moved'].map((path) => origin + path);
  const page = webContents.create({});
  const events = record(page);

  await load(page, a);
  assert.deepStrictEqual(events(), [...started(a), ...loaded(a)]);

  await Promise.all([next(page, 'did-navigate-in-page'), evaluate(page, 'location.hash = "x"')]);
  assert.deepStrictEqual(events(), [
    ['did-start-navigation', `${a}#x`],
    ['load-start', `${a}#x`, true, false],
    ['navigation-entry-commited', `${a}#x`, true, false],
    ['did-finish-navigation', `${a}#x`],
    ['did-navigate-in-page', `${a}#x`, true],
  ]);

  await load(page, moved);
  const headers = { location: ['/b'], connection: ['close'], 'content-length': ['0'] };
  assert.deepStrictEqual(events(), [
    ...started(moved),
    ['did-get-redirect-request', moved, b, true, 302, 'GET', '', headers],
    ...loaded(b),
  ]);

  const navigated = next(page, 'did-navigate');
  await evaluate(page, 'location.href = "/a"');
  assert.deepStrictEqual(await navigated, [a, true]);
});

appTest('a refused port, a load that is stopped and a URL that is none', async ({ webContents }) => {
  const page = webContents.create({});
  const origin = await serve({
    '/': 'shown',
    '/silent': () => page.stop(),
    '/endless': (request, response) => response.setHeader('Content-Type', 'text/html').write('<img src="/silent">'),
  });
  const events = record(page);

  const refused = await refusedUrl();
  await load(page, refused);
  assert.deepStrictEqual(events(), [
    ...started(refused),
    ['navigation-entry-commited', refused, false, false],
    ['did-finish-navigation', refused],
    ['did-fail-provisional-load', -102, 'ERR_CONNECTION_REFUSED', refused, true, refused],
    ['did-fail-load', -102, 'ERR_CONNECTION_REFUSED', refused, true, false],
    ['document-available'],
    ['dom-ready'],
    ['did-stop-loading'],
  ]);
  assert.equal(page.controller().getLastCommittedEntry().pageType, 'error');

  await load(page, `${origin}/endless`);
  assert.deepStrictEqual(
    events().filter(([name]) => /fail|finish-load/.test(name)),
    [['did-fail-load', -3, 'ERR_ABORTED', `${origin}/endless`, true, false]],
  );

  await load(page, `${origin}/`);
  events();
  await load(page, `${origin}/silent`);
  page.loadURL('no URL');
  assert.deepStrictEqual(events(), [
    ...started(`${origin}/silent`),
    ['did-finish-navigation', `${origin}/silent`],
    ['did-fail-provisional-load', -3, 'ERR_ABORTED', `${origin}/silent`, true, `${origin}/`],
    ['did-stop-loading'],
    ['did-fail-load', -300, 'ERR_INVALID_URL', 'no URL', true],
  ]);
  assert.deepStrictEqual([page.getURL(), page.isLoading()], [`${origin}/`, false]);
});

appTest('a killed renderer, and a load after it', async ({ webContents }) => {
  const url = `${await serve({ '/': '<title>alive</title>' })}/`;
  const page = webContents.create({});
  const [[pid]] = await Promise.all([next(page, 'render-view-created'), load(page, url)]);
  const events = record(page, [...LOAD_EVENTS, 'render-view-deleted']);

  process.kill(pid, 'SIGKILL');
  await once(page, 'crashed');
  assert.deepStrictEqual(events(), [['render-view-deleted', pid], ['crashed']]);
  assert.ok(page.isCrashed() && page.controller().needsReload());

  const [[newPid]] = await Promise.all([next(page, 'render-view-created'), load(page, `${url}?2`)]);
  assert.deepStrictEqual(events(), [...started(`${url}?2`), ...loaded(`${url}?2`)]);
  assert.ok(!page.isCrashed());
  assert.equal(await evaluate(page, 'document.title'), 'alive');

  process.kill(newPid, 'SIGKILL');
  await once(page, 'crashed');
  page.reload();
  await once(page, 'did-finish-load');
  assert.ok(!page.isCrashed());
});

appTest('frames in the same process and in another', async ({ webContents }) => {
  const routes = { '/frame': 'frame', '/outer': '<iframe src="/frame"></iframe>' };
  const origin = await serve(routes);
  const otherSite = origin.replace('127.0.0.1', 'localhost');
  const refused = await refusedUrl();
  routes['/'] = [`${origin}/frame`, `${otherSite}/outer`, refused]
    .map((url) => `<iframe src="${url}"></iframe>`)
    .join('');

  const page = webContents.create({});
  const frames = new Map();
  page.on('did-finish-navigation', (event, handle) => {
    frames.set(handle.getURL(), {
      id: handle.getFrameTreeNodeId(),
      parent: handle.getParentFrameTreeNodeId(),
      committed: handle.hasCommitted(),
    });
  });
  const events = record(page, ['did-navigate', 'dom-ready', 'did-finish-load', 'did-fail-load']);
  await load(page, `${origin}/`);

  assert.deepStrictEqual(events().sort(), [
    ['did-fail-load', -102, 'ERR_CONNECTION_REFUSED', refused, false, false],
    ['did-finish-load', `${origin}/`],
    ['did-navigate', `${origin}/`, false],
    ['dom-ready'],
  ]);
  const main = frames.get(`${origin}/`);
  const outer = frames.get(`${otherSite}/outer`);
  assert.deepStrictEqual([main.parent, outer.parent], [-1, main.id]);
  assert.equal(frames.get(`${otherSite}/frame`).parent, outer.id);

  // Back to the page's process, out again, and away in the middle of a load.
  const stopsAfter = (script) => Promise.all([once(page, 'did-stop-loading'), evaluate(page, script)]);
  for (const url of [`${origin}/frame?back`, `${otherSite}/frame?again`]) {
    await stopsAfter(`frames[1].location = "${url}"`);
    assert.deepStrictEqual(frames.get(url), outer);
  }
  routes['/stops'] = () => page.stop();
  routes['/slow'] = '<img src="/stops">';
  await stopsAfter(`frames[1].location = "${otherSite}/slow"`);
  routes['/silent'] = () => evaluate(page, 'document.body.innerHTML = ""');
  await stopsAfter(`frames[1].location = "${otherSite}/silent"`);
  assert.equal(frames.get(`${otherSite}/silent`).committed, false);
});

appTest('a killed frame ends its load and leaves its page alone', async ({ webContents }) => {
  const routes = { '/slow': '<img src="/silent">', '/frame': 'frame' };
  const origin = await serve(routes);
  const otherSite = origin.replace('127.0.0.1', 'localhost');
  routes['/'] = `<iframe src="${otherSite}/slow"></iframe>`;

  const page = webContents.create({});
  let pageRenderer;
  page.on('render-view-created', (event, pid) => (pageRenderer = pid));
  routes['/silent'] = () => {
    for (const pid of renderers()) if (pid !== pageRenderer) process.kill(pid, 'SIGKILL');
  };
  await load(page, origin);
  assert.ok(!page.isCrashed());

  const navigated = next(page, 'load-start');
  const stopped = once(page, 'did-stop-loading');
  await evaluate(page, `frames[0].location = "${otherSite}/frame"`);
  assert.deepStrictEqual(await navigated, [`${otherSite}/frame`, false, false]);
  await stopped;
});

appTest('titles, icons and the theme colour', async ({ webContents }) => {
  const origin = await serve({
    '/': `<title>First</title><meta name="theme-color" content="rgba(1, 171, 255, .5)">
      <link rel="icon" href="/z.png"><link rel="shortcut icon" href="/a.png">
      <link rel="icon" href="/z.png"><link rel="apple-touch-icon" href="/touch.png">`,
  });
  const page = webContents.create({});
  page.loadURL(origin);
  const [title, icons, color, titleOnLoad] = await Promise.all([
    next(page, 'page-title-updated'),
    next(page, 'page-favicon-updated'),
    next(page, 'did-change-theme-color'),
    new Promise((resolve) => page.on('dom-ready', () => resolve(page.getTitle()))),
  ]);
  assert.deepStrictEqual([title, titleOnLoad], [['First', true], 'First']);
  assert.deepStrictEqual(icons, [[`${origin}/a.png`, `${origin}/z.png`]]);
  assert.deepStrictEqual(color, ['#01ABFF']);

  const changes = [
    ['document.querySelector("meta").content = "red"', 'did-change-theme-color', ['#FF0000']],
    ['document.title = "Second"', 'page-title-updated', ['Second', true]],
    ['document.title = ""', 'page-title-updated', ['', false]],
  ];
  for (const [script, name, expected] of changes) {
    const [args] = await Promise.all([next(page, name), evaluate(page, script)]);
    assert.deepStrictEqual(args, expected);
  }
});

appTest('responses, progress and the security style', async ({ webContents }) => {
  const origin = await serve({
    '/': '<script src="/old.js"></script>',
    '/old.js': (request, response) => response.writeHead(301, { Location: '/new.js' }).end(),
    '/new.js': (request, response) => response.writeHead(200, { 'X-Name': 'value' }).end(),
  });
  const page = webContents.create({});
  const responses = record(page, ['did-get-response-details']);
  const progress = record(page, ['load-progress-changed']);
  const styles = record(page, ['security-style-changed']);
  await load(page, origin);

  const [document, script] = responses();
  assert.equal(document.at(-1), 'mainFrame');
  const [headers] = script.splice(7, 1);
  assert.deepStrictEqual(script.slice(1), [
    false,
    `${origin}/new.js`,
    `${origin}/old.js`,
    200,
    'GET',
    `${origin}/`,
    'script',
  ]);
  assert.deepStrictEqual(headers['x-name'], ['value']);
  assert.equal(progress().at(-1)[1], 1);
  assert.deepStrictEqual(styles(), [['security-style-changed', 'insecure']]);
});

appTest("an emit of the application's own hears what no listener asks for", async ({ webContents }) => {
  const origin = await serve({ '/': '<script src="/a.js"></script>', '/a.js': '' });
  const page = webContents.create({});
  const heard = [];
  page.emit = function (name, ...args) {
    heard.push(name);
    return Object.getPrototypeOf(this).emit.call(this, name, ...args);
  };
  await load(page, origin);
  assert.equal(heard.filter((name) => name === 'did-get-response-details').length, 2);
  assert.ok(heard.includes('dom-ready'));

  // Without it, what has a listener again is heard again.
  delete page.emit;
  const responses = record(page, ['did-get-response-details']);
  await load(page, `${origin}/?again`);
  assert.equal(responses().length, 2);
});

appTest('media that plays and pauses', async ({ webContents }) => {
  // The head of an eight-bit, 8 kHz WAV file of four seconds.
  const head = 'UklGRiR9AABXQVZFZm10IBAAAAABAAEAQB8AAEAfAAABAAgAZGF0YQB9AAA=';
  const silence = Buffer.concat([Buffer.from(head, 'base64'), Buffer.alloc(32000, 128)]);
  const origin = await serve({
    '/': '<audio loop src="/silence.wav"></audio>',
    '/silence.wav': (request, response) => response.end(silence),
  });
  const page = webContents.create({});
  await load(page, origin);
  const audio = 'document.querySelector("audio")';
  await Promise.all([once(page, 'media-started-playing'), evaluate(page, `${audio}.play()`)]);
  await Promise.all([once(page, 'media-paused'), evaluate(page, `${audio}.pause()`)]);
});

appTest('a listener may end the page during any event of a load', async ({ webContents }) => {
  const origin = await serve({ '/': '<title>t</title><iframe src="/x"></iframe>' });
  const never = /redirect|in-page|fail|crashed/;
  const names = [...LOAD_EVENTS, 'render-view-created', 'page-title-updated'];
  for (const name of names.filter((name) => !never.test(name))) {
    const page = webContents.create({});
    const events = record(page, [...names, 'will-destroy', 'destroyed']);
    page.once(name, () => page.forceClose());
    page.loadURL(origin);
    await once(page, 'destroyed');
    await new Promise(setImmediate);
    const last = events().slice(-3);
    assert.deepStrictEqual(
      last.map(([name]) => name),
      [name, 'will-destroy', 'destroyed'],
    );
  }
});
