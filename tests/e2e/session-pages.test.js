// What sessions mean for the pages in them.
'use strict';

const assert = require('assert');
const { once } = require('events');
const fs = require('fs');
const path = require('path');
const { promisify } = require('util');
const { appTest, defineTask, scratch, test, writeFiles } = require('./support/harness');
const { evaluate, load, serve } = require('./support/pages');
const { renderers } = require('./support/processes');
const { until } = require('./support/x11');

// Calls a method whose callback takes no error first.
const call = (object, method, ...args) => new Promise((done) => object[method](...args, done));

async function open({ webContents }, partition, url) {
  const page = webContents.create({ partition });
  await load(page, url);
  return page;
}

const echo = (header) => (request, response) => response.end(`${request.headers[header]}`);
const textOf = (page) => evaluate(page, 'document.body.innerText');

// Answers what each partition had stored before.
const storesItsName = defineTask(async (lumeth, url) => {
  const found = {};
  for (const partition of ['', 'persist:a', 'persist:b', 'a', 'default']) {
    const page = await open(lumeth, partition, url);
    found[partition] = await evaluate(page, 'localStorage.getItem("owner")');
    await evaluate(page, `localStorage.owner = "of ${partition}"`);
  }
  return found;
});

test('local storage is separate per partition and lasts only on disk', async () => {
  const home = scratch();
  const input = `file://${writeFiles({ 'index.html': '' })}/index.html`;
  assert.deepEqual(Object.values(await storesItsName.run({ home, input })), Array(5).fill(null));
  assert.deepEqual(await storesItsName.run({ home, input }), {
    '': 'of ',
    'persist:a': 'of persist:a',
    'persist:b': 'of persist:b',
    a: null,
    default: null,
  });
});

appTest('a cookie reaches the server from its own partition only', async (lumeth) => {
  const url = await serve({ '/': echo('cookie') });
  const { cookies } = lumeth.session.fromPartition('persist:a');
  assert.equal(await call(cookies, 'set', { url, name: 'id', value: '7' }), null);
  for (const [partition, expected] of [
    ['persist:a', 'id=7'],
    ['a', 'undefined'],
    ['', 'undefined'],
  ]) {
    assert.equal(await textOf(await open(lumeth, partition, url)), expected);
  }
});

appTest("the renderer that serves a session's cookies goes when idle", async ({ session }) => {
  const { cookies } = session.fromPartition('in memory');
  await call(cookies, 'set', { url: 'http://a.test/', name: 'kept' });
  await until(() => renderers().length > 0);
  await until(() => renderers().length === 0);
  const [{ name }] = await promisify(cookies.get).call(cookies, {});
  assert.equal(name, 'kept');
});

const flushesACookie = defineTask(async ({ app, session }) => {
  const jar = session.fromPartition('');
  const expirationDate = Date.now() / 1000 + 3600;
  await call(jar.cookies, 'set', { url: 'http://a.test/', name: 'flushed', expirationDate });
  jar.flushStorageData();
  await call(jar.cookies, 'get', {});
  return fs.readFileSync(path.join(app.getPath('userData'), 'Cookies')).includes('flushed');
});

test('flushStorageData writes the cookies', async () => assert.ok(await flushesACookie.run()));

appTest('clearStorageData clears what it is asked to, and no more', async (lumeth) => {
  const url = await serve({ '/': '' });
  const other = url.replace('127.0.0.1', 'localhost');
  const pages = [await open(lumeth, 'persist:a', url), await open(lumeth, 'persist:a', other)];
  pages.push(await open(lumeth, 'persist:b', url));

  const fill = `document.cookie = 'a=1'; localStorage.a = 1;
    new Promise((done) => indexedDB.open('a').onsuccess = (e) => done(e.target.result.close()))`;
  const look = `indexedDB.databases().then((databases) =>
    (document.cookie ? 'c' : '') + (localStorage.a ? 'l' : '') + (databases.length ? 'i' : ''))`;
  for (const [options, ...expected] of [
    [{ origin: 'no origin' }, 'cli', 'cli'],
    [{ origin: 'localhost:80' }, 'cli', 'cli'],
    [{ origin: 'file:///' }, 'cli', 'cli'],
    [{ origin: new URL(url) }, 'cli', 'cli'],
    [{ storages: [] }, 'cli', 'cli'],
    [{ storages: ['cookies', 'appcache'] }, 'li', 'li'],
    [{ quotas: ['syncable'] }, 'i', 'i'],
    [{ origin: url, storages: ['indexdb', 'localstorage'] }, 'c', 'cli'],
    [{ origin: other }, 'cli', ''],
    [{}, '', ''],
    [null, '', ''],
  ]) {
    for (const page of pages) await evaluate(page, fill);
    await call(pages[0].session, 'clearStorageData', options);
    const left = [];
    for (const page of pages) {
      await load(page, page.getURL());
      left.push(await evaluate(page, look));
    }
    assert.deepEqual(left, [...expected, 'cli'], JSON.stringify(options));
  }
  await call(pages[0].session, 'clearStorageData');
});

appTest('clearStorageData refuses what it cannot read, and then clears nothing', async (lumeth) => {
  const page = await open(lumeth, 'persist:a', await serve({ '/': '' }));
  await evaluate(page, `document.cookie = 'a=1'; localStorage.a = 1`);
  for (const [args, message] of [
    [['cookies'], /options .* must be an object/],
    [[['cookies'], () => {}], /options .* must be an object/],
    [[{ storages: 'cookies' }], /"storages" must be an array of these names: appcache, cookies/],
    [[{ storages: ['cookies', 5] }], /"storages"/],
    [[{ storages: ['cookies', 'unknown'] }, () => {}], /"storages"/],
    [[{ quotas: 'temporary' }], /"quotas" must be an array of these names: temporary, persistent/],
    [[{ quotas: ['Temporary'] }], /"quotas"/],
  ]) {
    assert.throws(() => page.session.clearStorageData(...args), { name: 'TypeError', message });
  }
  await call(page.session, 'clearStorageData', { storages: [] });
  await load(page, page.getURL());
  assert.equal(await evaluate(page, `document.cookie + localStorage.a`), 'a=11');
});

const visitsASite = defineTask(async (lumeth, clears) => {
  const page = await open(lumeth, '', await serve({ '/': '' }));
  if (clears) await call(page.session, 'clearHistory');
  return lumeth.app.getPath('userData');
});

test('clearHistory forgets the visited links', async () => {
  const USED_COUNT_OFFSET = 12;
  for (const clears of [false, true]) {
    const file = path.join(await visitsASite.run({ input: clears }), 'Visited Links');
    assert.equal(fs.readFileSync(file).readInt32LE(USED_COUNT_OFFSET) === 0, clears);
  }
});

// Answers a function that fetches one cacheable resource and tells how often the server sent it.
async function cacheableResource(lumeth, partition) {
  let served = 0;
  const url = await serve({
    '/': '',
    '/big': (request, response) => {
      served++;
      response.writeHead(200, { 'Cache-Control': 'max-age=3600' }).end('x'.repeat(100_000));
    },
  });
  const page = await open(lumeth, partition, url);
  return () => evaluate(page, 'fetch("/big").then((r) => r.text())').then(() => served);
}

appTest('the cache can be measured and cleared', async (lumeth) => {
  const fetchAgain = await cacheableResource(lumeth, 'persist:a');
  const cached = lumeth.session.fromPartition('persist:a');
  assert.deepEqual([await fetchAgain(), await fetchAgain()], [1, 1]);
  assert.ok((await call(cached, 'getCacheSize')) >= 100_000);
  assert.equal(await call(lumeth.session.fromPartition(''), 'getCacheSize'), 0);
  assert.equal(await call(lumeth.session.fromPartition('a'), 'getCacheSize'), 0);

  assert.equal(await call(cached, 'clearCache'), 0);
  assert.equal(await call(cached, 'getCacheSize'), 0);
  assert.equal(await fetchAgain(), 2);
});

const goesWithoutCache = defineTask(async (lumeth, options) => {
  const uncached = lumeth.session.fromPartition('persist:a', options);
  const fetchAgain = await cacheableResource(lumeth, 'persist:a');
  assert.deepEqual([await fetchAgain(), await fetchAgain()], [1, 2]);
  assert.equal(await call(uncached, 'getCacheSize'), -2);
  assert.equal(await call(uncached, 'clearCache'), -2);
  assert.ok(!fs.existsSync(path.join(lumeth.app.getPath('userData'), 'Partitions/a/Cache')));
});

test('an option or a switch turns the cache off', async () => {
  await goesWithoutCache.run({ input: { cache: false } });
  await goesWithoutCache.run({ args: ['--disable-http-cache'] });
});

const untilZoomed = (page, factor) =>
  evaluate(
    page,
    `new Promise(function check(done) {
      Math.abs(devicePixelRatio - ${factor}) < 0.001 ? done() : setTimeout(check, 10, done);
    })`,
  );

appTest("pages follow their session's zoom levels", async (lumeth) => {
  const url = await serve({ '/': '' });
  const prefs = lumeth.session.fromPartition('persist:a').userPrefs;
  const [inMemory, unrelated] = [await open(lumeth, 'a', url), await open(lumeth, '', url)];

  prefs.setDefaultZoomLevel(2);
  assert.equal(inMemory.session.userPrefs.getDefaultZoomLevel(), 2);
  const page = await open(lumeth, 'persist:a', url);
  await untilZoomed(page, 1.44);
  await untilZoomed(inMemory, 1.44);
  await untilZoomed(unrelated, 1);

  prefs.setDictionaryPref('partition.per_host_zoom_levels', { x: { localhost: 1 } });
  await load(page, url.replace('127.0.0.1', 'localhost'));
  await untilZoomed(page, 1.2);
  await load(page, url);
  await untilZoomed(page, 1.44);
});

appTest("pages ask for the application's language", async (lumeth) => {
  const url = await serve({ '/': echo('accept-language') });
  for (const [locale, language] of [
    ['', 'en-US'],
    ['de-AT', 'de-AT'],
    ['fr\r\nX: y', 'en-US'],
  ]) {
    lumeth.app.setLocale(locale);
    const page = await open(lumeth, '', url);
    assert.equal(await textOf(page), language);
    assert.equal(await evaluate(page, 'navigator.language'), language);
  }
});

appTest('a page may become the handler of a scheme', async (lumeth) => {
  const url = await serve({ '/': '', '/open': '' });
  const page = await open(lumeth, 'persist:a', url);
  const { session } = page;
  const register = (scheme) =>
    evaluate(page, `navigator.registerProtocolHandler('${scheme}', '/open?a=%20&url=%s')`);
  const location = `${url}/open?a=%20&url=%s`;

  const refused = new Promise((done) =>
    session.setPermissionRequestHandler((...args) => done(args.at(-1)(false))),
  );
  await register('web+refused');
  await refused;
  assert.ok(!session.protocol.isNavigatorProtocolHandled('web+refused'));

  session.setPermissionRequestHandler(null);
  for (const scheme of ['web+notes', 'mailto', 'mailto']) {
    const registered = once(session, 'register-navigator-handler');
    await register(scheme);
    assert.deepEqual((await registered).slice(1), [scheme, location]);

    await load(page, `${scheme}:a@b`);
    assert.equal(page.getURL(), location.replace('%s', encodeURIComponent(`${scheme}:a@b`)));
    const followed = once(page, 'did-stop-loading');
    await evaluate(page, `location = '${scheme}:link'`);
    await followed;
    assert.equal(page.getURL(), location.replace('%s', encodeURIComponent(`${scheme}:link`)));
    session.protocol.unregisterNavigatorHandler(scheme, location);
  }
});
