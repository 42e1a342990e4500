'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const { once } = require('events');
const fs = require('fs');
const path = require('path');
const { promisify } = require('util');
const { appTest, defineTask, scratch, test } = require('./support/harness');
const { command, load, serve } = require('./support/pages');
const { renderers } = require('./support/processes');

// The paths of the files under `folder`. The keyring's daemon may still be removing its own folder
// from the home, so what goes meanwhile is passed over.
function filesUnder(folder) {
  let entries;
  try {
    entries = fs.readdirSync(folder, { withFileTypes: true });
  } catch (error) {
    if (error.code === 'ENOENT') return [];
    throw error;
  }
  return entries.flatMap((entry) => {
    const file = path.join(folder, entry.name);
    return entry.isDirectory() ? filesUnder(file) : entry.isFile() ? [file] : [];
  });
}

function cookiesOf(session, partition) {
  const { cookies } = session.fromPartition(partition);
  const [get, set, remove] = ['get', 'set', 'remove'].map((m) => promisify(cookies[m]).bind(cookies));
  const names = async (filter = {}) => (await get(filter)).map(({ name }) => name).sort().join(' ');
  return { get, set, remove, names };
}

appTest('cookies are stored as given and found by filter', async ({ session }) => {
  const { get, set, names } = cookiesOf(session, 'jar');
  const expirationDate = Math.floor(Date.now() / 1000) + 3600.5;
  await set({ url: 'https://b.test/x/y', name: 'host', value: '1', expirationDate: 0 });
  await set({ url: 'http://ab.test/', name: 'other' });
  await set({ url: 'http://localhost/', domain: 'localhost', name: 'local', expirationDate });
  await set({ url: 'http://a.b.test/', name: 'sub' });
  await set({ url: 'http://b.test/', name: 'expired', expirationDate: -5 });
  const wide = { name: 'wide', value: '2', path: '/', secure: true, httpOnly: true, expirationDate };
  await set({ url: 'https://a.b.test/x/y', domain: 'B.test', ...wide });

  assert.deepStrictEqual(await get({ url: 'https://b.test/x/z' }), [
    {
      ...{ name: 'host', value: '1', domain: 'b.test', hostOnly: true, path: '/x' },
      ...{ secure: false, httpOnly: false, session: true },
    },
    { ...wide, domain: '.b.test', hostOnly: false, session: false },
  ]);
  for (const [filter, expected] of [
    [{ url: '', secure: 'yes' }, 'host local other sub wide'],
    [{ url: 'http://a.b.test/' }, 'sub'],
    [{ url: 'no url' }, ''],
    [{ domain: 'b.test' }, 'host sub wide'],
    [{ domain: '.a.b.test' }, 'sub'],
    [{ name: 'other' }, 'other'],
    [{ path: '/x' }, 'host'],
    [{ secure: true }, 'wide'],
    [{ session: true }, 'host other sub'],
  ]) {
    assert.equal(await names(filter), expected, JSON.stringify(filter));
  }
});

appTest('a cookie that its URL could not set is refused', async ({ session }) => {
  const { set, names } = cookiesOf(session, 'jar');
  for (const details of [
    { url: 'no url' },
    { url: 'file:///a' },
    { url: 'http://a.test/', domain: 'b.test' },
    { url: 'http://a.test/', domain: 'sub.a.test' },
    { url: 'http://a.co.uk/', domain: 'co.uk' },
    { url: 'http://127.0.0.1/', domain: '0.0.1' },
    { url: 'http://a.test/', secure: true },
    { url: 'http://a.test/', value: 'a\r\nX: y' },
  ]) {
    const message = 'Setting cookie failed';
    await assert.rejects(set({ name: 'n', ...details }), { message }, JSON.stringify(details));
  }
  assert.equal(await names(), '');
});

appTest('operations take effect in the order they are called', async ({ session }) => {
  const { set, remove, names } = cookiesOf(session, 'jar');
  const url = 'http://a.b.test/';
  set({ url, name: 'gone' });
  set({ url, name: 'gone', domain: 'b.test' });
  set({ url, name: 'elsewhere', path: '/x' });
  remove(url, 'gone');
  remove(url, 'elsewhere');
  remove('no url', 'elsewhere');
  assert.equal(await names(), 'elsewhere');
});

const setsCookies = defineTask(async ({ session }) => {
  for (const partition of ['persist:a', 'b']) {
    const { set } = cookiesOf(session, partition);
    await set({ url: 'http://a.test/', name: 'lasting', expirationDate: Date.now() / 1000 + 3600 });
    await set({ url: 'http://a.test/', name: 'passing' });
  }
});
const listsCookies = defineTask(({ session }) =>
  Promise.all(['persist:a', 'b', 'persist:b', ''].map((name) => cookiesOf(session, name).names())),
);

test('only a cookie with an expiry in a session on disk survives a restart', async () => {
  const home = scratch();
  await setsCookies.run({ home });
  assert.deepEqual(await listsCookies.run({ home }), ['lasting', '', '', '']);
  // A session in memory has no file, though its name is that of one on disk.
  const files = filesUnder(home).filter((file) => path.basename(file) === 'Cookies');
  const where = files.map((file) => path.relative(path.join(home, '.config/halvek'), path.dirname(file)));
  assert.deepEqual(where.sort(), ['', 'Partitions/a', 'Partitions/b']);
});

// Every way that a page or the application sets a cookie, each value unlike any other text.
const SECRET = 'c00k1e';
const HEADERS = [
  `header=${SECRET}1; Max-Age=3600`,
  `http=${SECRET}2; Max-Age=3600; HttpOnly`,
  `strict=${SECRET}3; Max-Age=3600; SameSite=Strict; Priority=High`,
  `wide=${SECRET}4; Max-Age=3600; Domain=a.localhost; Path=/x`,
  `passing=${SECRET}5`,
];
// The page says the values in pieces, for the cache keeps it.
const PAGE = `<script>const secret = '${SECRET.slice(0, 3)}' + '${SECRET.slice(3)}';
  document.cookie = 'script=' + secret + '6; max-age=3600';
  document.cookie = 'fleeting=' + secret + '7';</script>`;
const LASTING = 'api header http script strict wide';

function cookieRoutes() {
  const seen = [];
  const routes = {
    '/set': (request, response) => {
      response.writeHead(200, { 'Set-Cookie': HEADERS, 'Content-Type': 'text/html' });
      response.end(PAGE);
    },
    '/x/seen': (request, response) => response.end(`${seen.push(request.headers.cookie ?? '')}`),
  };
  return { routes, seen };
}

const setsEveryKind = defineTask(async (lumeth, ending) => {
  const url = (await serve(cookieRoutes().routes)).replace('127.0.0.1', 'a.localhost');
  const page = lumeth.webContents.create({ partition: '' });
  await load(page, `${url}/set`);
  const { set, remove, names } = cookiesOf(lumeth.session, '');
  const expirationDate = Date.now() / 1000 + 3600;
  await set({ url, name: 'removed', value: `${SECRET}0`, expirationDate });
  await set({ url, name: 'api', value: `${SECRET}8`, httpOnly: true, expirationDate });
  await set({ url, name: 'gone', value: `${SECRET}9` });
  await remove(url, 'removed');
  const all = await names();
  if (ending === 'flush') lumeth.session.fromPartition('').flushStorageData();
  if (ending) {
    await names();
    console.log('set');
    return new Promise(() => {});
  }
  return all;
});

// Answers the Cookie header of the first request and what the engine holds.
const seesCookies = defineTask(async (lumeth) => {
  const { routes, seen } = cookieRoutes();
  const url = (await serve(routes)).replace('127.0.0.1', 'a.localhost');
  const page = lumeth.webContents.create({ partition: '' });
  await load(page, `${url}/x/seen`);
  const { cookies } = await command(page, 'Network.getAllCookies');
  const held = cookies.map(({ name, domain, path, httpOnly, sameSite, priority, session }) => ({
    ...{ name, domain, path, httpOnly, sameSite, priority, session },
  }));
  return { header: seen[0], held: held.sort((a, b) => a.name.localeCompare(b.name)) };
});


function assertNoValueInClear(home) {
  for (const file of filesUnder(home)) {
    let contents;
    try {
      contents = fs.readFileSync(file);
    } catch (error) {
      if (error.code === 'ENOENT') continue;
      throw error;
    }
    assert.ok(!contents.includes(SECRET), `${file} holds a cookie value`);
  }
}

const sorted = (header) => header.split('; ').sort().join('; ');
const expectedHeld = [
  { name: 'api', domain: 'a.localhost', path: '/', httpOnly: true, priority: 'Medium' },
  { name: 'header', domain: 'a.localhost', path: '/', httpOnly: false, priority: 'Medium' },
  { name: 'http', domain: 'a.localhost', path: '/', httpOnly: true, priority: 'Medium' },
  { name: 'script', domain: 'a.localhost', path: '/', httpOnly: false, priority: 'Medium' },
  ...[{ name: 'strict', domain: 'a.localhost', path: '/', httpOnly: false, sameSite: 'Strict' }],
  { name: 'wide', domain: '.a.localhost', path: '/x', httpOnly: false, priority: 'Medium' },
].map((cookie) => ({ priority: 'High', ...cookie, session: false }));

test('lasting cookies are sealed on disk and come back whole; session cookies do not', async () => {
  const home = scratch();
  const all = await setsEveryKind.run({ home });
  assert.equal(all, `${LASTING} fleeting gone passing`.split(' ').sort().join(' '));
  assertNoValueInClear(home);
  const { header, held } = await seesCookies.run({ home });
  const values = { api: 8, header: 1, http: 2, script: 6, strict: 3, wide: 4 };
  const expected = LASTING.split(' ').map((name) => `${name}=${SECRET}${values[name]}`);
  assert.equal(sorted(header), expected.sort().join('; '));
  assert.deepStrictEqual(held, expectedHeld);
  assertNoValueInClear(home);
});

// Until a database holds `text` and has no journal, with which it would be rolled back.
async function untilDatabaseHolds(file, text) {
  const watcher = fs.watch(path.dirname(file));
  const holds = () =>
    !fs.existsSync(`${file}-journal`) && fs.existsSync(file) && fs.readFileSync(file).includes(text);
  await new Promise((done) => {
    watcher.on('change', () => holds() && done());
    if (holds()) done();
  }).finally(() => watcher.close());
}

test('cookies survive a kill after a flush, or a few seconds after they change', async () => {
  for (const ending of ['flush', 'wait']) {
    const home = scratch();
    const child = await setsEveryKind.start({ home, input: ending });
    while (!child.output.stdout.includes('set')) await once(child.stdout, 'data');
    if (ending === 'wait') await untilDatabaseHolds(path.join(home, '.config/halvek/Cookies'), 'api');
    child.kill('SIGKILL');
    await child.finished;
    assert.deepStrictEqual((await seesCookies.run({ home })).held, expectedHeld, ending);
  }
});

// As the engine itself wrote them, values in clear and session cookies too, in microseconds
// since 1601. The engine would not take the last one back, for its name says it has no domain.
const expiry = Math.round((Date.now() / 1000 + 11644477200) * 1e6);
const ENGINE_FILE = `
CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
INSERT INTO meta VALUES('version', '17');
CREATE TABLE cookies(creation_utc INTEGER NOT NULL,host_key TEXT NOT NULL,
  top_frame_site_key TEXT NOT NULL,name TEXT NOT NULL,value TEXT NOT NULL,
  encrypted_value BLOB NOT NULL,path TEXT NOT NULL,expires_utc INTEGER NOT NULL,
  is_secure INTEGER NOT NULL,is_httponly INTEGER NOT NULL,last_access_utc INTEGER NOT NULL,
  has_expires INTEGER NOT NULL,is_persistent INTEGER NOT NULL,priority INTEGER NOT NULL,
  samesite INTEGER NOT NULL,source_scheme INTEGER NOT NULL,source_port INTEGER NOT NULL,
  is_same_party INTEGER NOT NULL);
INSERT INTO cookies VALUES
  (1, 'a.localhost', '', 'old', '${SECRET}10', '', '/', ${expiry},
   0, 1, 1, 1, 1, 1, 2, 1, 80, 0),
  (2, 'a.localhost', '', 'oldsession', '${SECRET}11', '', '/', 0, 0, 0, 2, 0, 0, 1, -1, 1, 80, 0),
  (3, '.a.localhost', '', '__Host-refused', '${SECRET}12', '', '/', ${expiry}, 0, 0, 3, 1, 1, 1, -1,
   1, 80, 0);
`;

test("the engine's own file is taken over once, its values sealed", async () => {
  const home = scratch();
  const userData = path.join(home, '.config', 'halvek');
  fs.mkdirSync(userData, { recursive: true });
  execFileSync('sqlite3', [path.join(userData, 'Cookies'), ENGINE_FILE]);
  const { header, held } = await seesCookies.run({ home });
  assert.equal(header, `old=${SECRET}10`);
  assert.deepStrictEqual(held, [
    { name: 'old', domain: 'a.localhost', path: '/', httpOnly: true, sameSite: 'Strict' },
  ].map((cookie) => ({ ...cookie, priority: 'Medium', session: false })));
  assertNoValueInClear(home);
  assert.equal((await seesCookies.run({ home })).header, `old=${SECRET}10`);
});

// A real keyring on a bus of its own, kept in `home` from one run to the next.
const underKeyring = (home) => ({
  home,
  launcher: ['dbus-run-session', '--', 'sh', '-c',
    'printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; exec "$@"', 'sh'],
  env: { DBUS_SESSION_BUS_ADDRESS: '' },
});

test("under a keyring the cookies are sealed with the keyring's key", async () => {
  const home = scratch();
  await setsEveryKind.run(underKeyring(home));
  assert.deepStrictEqual((await seesCookies.run(underKeyring(home))).held, expectedHeld);
  assert.ok(!fs.existsSync(path.join(home, '.config/halvek/Safe Storage Key')));
  assertNoValueInClear(home);
});

// Waits in the runtime for the write that follows a page's cookie, and counts the renderers that
// came with it.
const countsRenderersOfAWrite = defineTask(async (lumeth) => {
  const url = await serve({ '/': (request, response) => {
    response.writeHead(200, { 'Set-Cookie': 'late=1; Max-Age=3600' });
    response.end();
  } });
  const page = lumeth.webContents.create({ partition: '' });
  await load(page, url);
  const before = renderers().length;
  await untilDatabaseHolds(path.join(lumeth.app.getPath('userData'), 'Cookies'), 'late');
  return renderers().length - before;
});

test("a page's cookies are written without a renderer of their own", async () => {
  assert.equal(await countsRenderersOfAWrite.run(), 0);
});
