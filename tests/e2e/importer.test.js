'use strict';

const assert = require('assert');
const { execFileSync, spawn, spawnSync } = require('child_process');
const { once } = require('events');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { appTest, buildFolder, defineTask, scratch, test } = require('./support/harness');

const KEYRING_SECRET = 'test keyring secret';
const COOKIE_COUNT = 250;
// Between 1601-01-01 and 1970-01-01, in microseconds: how the Chromium family counts time.
const EPOCH_DELTA = 11644473600000000n;
// Later than 2038, when seconds outgrow 32 bits.
const FAR_EXPIRY = 4102444800;
// The start of a PNG picture, as much as an icon needs to be one.
const PNG = Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex');

// --- Fixture profiles, made with sqlite3 in the schemas that the browsers write ---

function sqlite(file, sql) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  execFileSync('sqlite3', [file], { input: sql });
}

const quote = (text) => `'${String(text).replaceAll("'", "''")}'`;
const blob = (bytes) => `X'${bytes.toString('hex')}'`;

// A value as the Chromium family seals it on Linux: "v10" with its fixed key, "v11" with the
// keyring's secret; from meta version 24 on, the SHA-256 of the host goes first.
function seal(version, plain, hostHash) {
  const secret = version === 'v10' ? 'peanuts' : KEYRING_SECRET;
  const key = crypto.pbkdf2Sync(secret, 'saltysalt', 1, 16, 'sha1');
  const cipher = crypto.createCipheriv('aes-128-cbc', key, Buffer.alloc(16, ' '));
  const text = Buffer.concat([hostHash ? crypto.createHash('sha256').update(hostHash).digest() : Buffer.alloc(0), Buffer.from(plain)]);
  return Buffer.concat([Buffer.from(version), cipher.update(text), cipher.final()]);
}

// 250 cookies, the first one of the domain ".a.test" and httponly, then one that is secure and
// httponly, which the Chromium family leaves out.
function cookieRows() {
  const rows = [{ host: '.a.test', name: 'c0', value: 'v0', httponly: 1, secure: 0, expiry: FAR_EXPIRY }];
  for (let i = 1; i < COOKIE_COUNT; i++) rows.push({ host: `h${i}.a.test`, name: `c${i}`, value: `v${i}`, httponly: 0, secure: i % 2, expiry: 0 });
  rows.push({ host: 'both.a.test', name: 'both', value: 'vb', httponly: 1, secure: 1, expiry: 0 });
  return rows;
}

const chromeTime = (seconds) => (seconds ? String(BigInt(seconds) * 1000000n + EPOCH_DELTA) : '0');

// Today's profile keeps cookies in Network/, names their flags with "is_" and seals with the
// keyring; the older one has them beside the rest and seals with the fixed key.
function makeChromeProfile(folder, { today }) {
  const version = today ? 'v11' : 'v10';
  const [secure, httponly] = today ? ['is_secure', 'is_httponly'] : ['secure', 'httponly'];
  const cookies = cookieRows()
    .map((c) => `(${quote(c.host)}, ${quote(c.name)}, '', '/', ${chromeTime(c.expiry)}, ${c.secure}, ${c.httponly}, ${blob(seal(version, c.value, today && c.host))})`)
    .join(',\n');
  sqlite(
    path.join(folder, today ? 'Network/Cookies' : 'Cookies'),
    `CREATE TABLE meta (key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
     INSERT INTO meta VALUES ('version', '${today ? 24 : 10}');
     CREATE TABLE cookies (creation_utc INTEGER NOT NULL DEFAULT 0, host_key TEXT NOT NULL, name TEXT NOT NULL,
       value TEXT NOT NULL, path TEXT NOT NULL, expires_utc INTEGER NOT NULL, ${secure} INTEGER NOT NULL,
       ${httponly} INTEGER NOT NULL, encrypted_value BLOB DEFAULT '');
     INSERT INTO cookies (host_key, name, value, path, expires_utc, ${secure}, ${httponly}, encrypted_value) VALUES ${cookies};`,
  );
  sqlite(
    path.join(folder, 'History'),
    `CREATE TABLE urls (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, visit_count INTEGER DEFAULT 0 NOT NULL,
       typed_count INTEGER DEFAULT 0 NOT NULL, last_visit_time INTEGER NOT NULL, hidden INTEGER DEFAULT 0 NOT NULL);
     INSERT INTO urls (url, title, visit_count, typed_count, last_visit_time, hidden) VALUES
       ('http://seen.test/', 'Seen', 3, 1, ${chromeTime(1700000000)}, 0), ('http://hidden.test/', 'Hidden', 1, 0, 0, 1);`,
  );
  sqlite(
    path.join(folder, 'Login Data'),
    `CREATE TABLE logins (origin_url VARCHAR NOT NULL, action_url VARCHAR, username_element VARCHAR, username_value VARCHAR,
       password_element VARCHAR, password_value BLOB, signon_realm VARCHAR NOT NULL, date_created INTEGER NOT NULL,
       blacklisted_by_user INTEGER NOT NULL, scheme INTEGER NOT NULL, id INTEGER PRIMARY KEY);
     INSERT INTO logins (origin_url, username_value, password_value, signon_realm, date_created, blacklisted_by_user, scheme) VALUES
       ('https://${version}.test/login', 'ann', ${blob(seal(version, `pw-${version}`))}, 'https://${version}.test/', 0, 0, 0),
       ('https://never-${version}.test/', '', X'', 'https://never-${version}.test/', 0, 1, 0);`,
  );
  sqlite(
    path.join(folder, 'Favicons'),
    `CREATE TABLE favicons (id INTEGER PRIMARY KEY, url LONGVARCHAR NOT NULL, icon_type INTEGER DEFAULT 1);
     CREATE TABLE icon_mapping (id INTEGER PRIMARY KEY, page_url LONGVARCHAR NOT NULL, icon_id INTEGER);
     INSERT INTO favicons (id, url) VALUES (1, 'http://link.test/favicon.ico'), (2, 'data:image/png;base64,${PNG.toString('base64')}'),
       (3, 'data:text/plain,not a picture');
     INSERT INTO icon_mapping (page_url, icon_id) VALUES ('http://link.test/', 1), ('http://a.test/', 1), ('http://b.test/', 2),
       ('http://c.test/', 3), ('http://d.test/', 4);`,
  );
  const link = { type: 'url', name: 'link', url: 'http://link.test/', date_added: chromeTime(1700000000) };
  const bookmarks = {
    roots: {
      bookmark_bar: { type: 'folder', name: 'B', children: [{ type: 'folder', name: 'F', date_added: '0', children: [link] }] },
      other: { type: 'folder', name: 'Other', children: [] },
    },
  };
  fs.writeFileSync(path.join(folder, 'Bookmarks'), JSON.stringify(bookmarks));
}

// Today's schema (17) keeps no base domain and counts expiry in milliseconds.
function makeFirefoxProfile(home, { today }) {
  const root = path.join(home, '.mozilla/firefox');
  const folder = path.join(root, 'test.default');
  fs.mkdirSync(folder, { recursive: true });
  fs.writeFileSync(path.join(root, 'profiles.ini'), '[Profile0]\nName=default\nIsRelative=1\nPath=test.default\nDefault=1\n');
  fs.writeFileSync(path.join(folder, 'compatibility.ini'), `[Compatibility]\nLastVersion=${today ? '115.0' : '60.0'}_20230101/20230101\n`);
  const rows = cookieRows()
    .map((c) => `(${today ? '' : "'a.test', "}${quote(c.name)}, ${quote(c.value)}, ${quote(c.host)}, '/', ${today ? c.expiry * 1000 : c.expiry}, ${c.secure}, ${c.httponly})`)
    .join(',\n');
  const columns = `${today ? '' : 'baseDomain, '}name, value, host, path, expiry, isSecure, isHttpOnly`;
  sqlite(
    path.join(folder, 'cookies.sqlite'),
    `PRAGMA user_version = ${today ? 17 : 10};
     CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, ${today ? 'originAttributes TEXT' : 'baseDomain TEXT'}, name TEXT, value TEXT,
       host TEXT, path TEXT, expiry INTEGER, lastAccessed INTEGER, creationTime INTEGER, isSecure INTEGER, isHttpOnly INTEGER);
     INSERT INTO moz_cookies (${columns}) VALUES ${rows};`,
  );
  makeFirefoxPlaces(folder, { today });
  // Today's seal their logins with AES in "logins.json", the oldest with 3DES in "signons.sqlite".
  execFileSync('certutil', ['-N', '-d', `${today ? 'sql' : 'dbm'}:${folder}`, '--empty-password']);
  const seal = (...texts) =>
    execFileSync(path.join(buildFolder, 'tests/firefox_seal'), [...(today ? ['--aes'] : []), folder, ...texts], { encoding: 'utf8' }).trim().split('\n');
  const [user, password] = seal('fiona', 'pw-firefox');
  if (today) {
    const login = { id: 1, hostname: 'https://firefox.test', httpRealm: null, formSubmitURL: 'https://firefox.test/login', usernameField: 'user', passwordField: 'pass' };
    fs.writeFileSync(path.join(folder, 'logins.json'), JSON.stringify({ nextId: 2, logins: [{ ...login, encryptedUsername: user, encryptedPassword: password, encType: 1, timesUsed: 1 }], version: 3 }));
  } else {
    sqlite(
      path.join(folder, 'signons.sqlite'),
      `CREATE TABLE moz_logins (id INTEGER PRIMARY KEY, hostname TEXT NOT NULL, httpRealm TEXT, formSubmitURL TEXT, usernameField TEXT NOT NULL,
         passwordField TEXT NOT NULL, encryptedUsername TEXT NOT NULL, encryptedPassword TEXT NOT NULL, guid TEXT, encType INTEGER);
       INSERT INTO moz_logins (hostname, formSubmitURL, usernameField, passwordField, encryptedUsername, encryptedPassword, encType)
         VALUES ('https://firefox.test', 'https://firefox.test/login', 'user', 'pass', ${quote(user)}, ${quote(password)}, 1);`,
    );
  }
  sqlite(
    path.join(folder, 'formhistory.sqlite'),
    `CREATE TABLE moz_formhistory (id INTEGER PRIMARY KEY, fieldname TEXT NOT NULL, value TEXT NOT NULL, timesUsed INTEGER, firstUsed INTEGER, lastUsed INTEGER, guid TEXT);
     INSERT INTO moz_formhistory (fieldname, value, timesUsed, firstUsed, lastUsed) VALUES ('email', 'ann@a.test', 4, 1000000, 2000000), ('email', '', 1, 0, 0);`,
  );
  sqlite(
    path.join(folder, 'permissions.sqlite'),
    `CREATE TABLE moz_perms (id INTEGER PRIMARY KEY, origin TEXT, type TEXT, permission INTEGER, expireType INTEGER, expireTime INTEGER, modificationTime INTEGER);
     INSERT INTO moz_perms (origin, type, permission, expireType) VALUES
       ('https://never-firefox.test', 'login-saving', 2, 0), ('https://allowed.test', 'login-saving', 1, 0),
       ('https://for-a-while.test', 'login-saving', 2, 1);`,
  );
  return folder;
}

// The toolbar "B" holds the folder "F" with a link, as in the Chromium-family profile; the visited
// page is the link. Today's schema has the bookmarks' roots by their GUIDs, the older one a table.
function makeFirefoxPlaces(folder, { today }) {
  const roots = today
    ? "UPDATE moz_bookmarks SET guid = CASE id WHEN 1 THEN 'root________' WHEN 2 THEN 'menu________' WHEN 3 THEN 'toolbar_____' WHEN 4 THEN 'tags________' WHEN 5 THEN 'unfiled_____' ELSE 'item' || id END;"
    : "CREATE TABLE moz_bookmarks_roots (root_name VARCHAR(16) UNIQUE, folder_id INTEGER); INSERT INTO moz_bookmarks_roots VALUES ('places', 1), ('menu', 2), ('toolbar', 3), ('tags', 4), ('unfiled', 5);";
  sqlite(
    path.join(folder, 'places.sqlite'),
    `CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0,
       hidden INTEGER DEFAULT 0 NOT NULL, typed INTEGER DEFAULT 0 NOT NULL, favicon_id INTEGER, frecency INTEGER DEFAULT -1, last_visit_date INTEGER);
     CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, visit_date INTEGER, visit_type INTEGER, session INTEGER);
     CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL, parent INTEGER, position INTEGER, title LONGVARCHAR,
       keyword_id INTEGER, folder_type TEXT, dateAdded INTEGER, lastModified INTEGER${today ? ', guid TEXT' : ''});
     INSERT INTO moz_places (id, url, title, visit_count, last_visit_date) VALUES (10, 'http://link.test/', 'Link', 2, 1700000000000000);
     INSERT INTO moz_historyvisits (place_id, visit_date) VALUES (10, 1700000000000000);
     INSERT INTO moz_bookmarks (id, type, fk, parent, position, title, dateAdded) VALUES (1, 2, NULL, 0, 0, '', 0), (2, 2, NULL, 1, 0, 'menu', 0),
       (3, 2, NULL, 1, 1, 'B', 0), (4, 2, NULL, 1, 2, 'tags', 0), (5, 2, NULL, 1, 3, 'unfiled', 0), (6, 2, NULL, 3, 0, 'F', 1700000000000000),
       (7, 1, 10, 6, 0, 'link', 1700000000000000);
     ${roots}`,
  );
}

// Every file below the folders, by its name, with a hash of what it holds.
function snapshot(...folders) {
  const files = {};
  const walk = (folder) => {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      const file = path.join(folder, entry.name);
      if (entry.isDirectory()) walk(file);
      else if (entry.isFile()) files[file] = crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
    }
  };
  folders.forEach(walk);
  return files;
}

// --- Inside the runtime ---

const EVENTS = ['add-cookies', 'add-bookmarks', 'add-history-page', 'add-homepage', 'add-favicons', 'add-autofill-form-data-entries'];

// The data events of one import, up to its end event.
function collect(importer, start) {
  const events = [];
  const listeners = EVENTS.map((name) => [name, (event, ...args) => events.push([name, ...args])]);
  for (const [name, listener] of listeners) importer.on(name, listener);
  return new Promise((resolve) => {
    const ends = ['import-success', 'import-dismiss'].map((name) => [name, () => {
      for (const [event, listener] of [...listeners, ...ends]) importer.removeListener(event, listener);
      resolve({ events, end: name });
    }]);
    for (const [name, listener] of ends) importer.on(name, listener);
    start();
  });
}

async function detect(importer) {
  const detected = new Promise((resolve) => importer.once('update-supported-browsers', (event, sources) => resolve(sources)));
  importer.initialize();
  return detected;
}

const ALL_ITEMS = { history: true, favorites: true, passwords: true, cookies: true, search: true, homepage: true, 'autofill-autofill_form_data': true };

const importEverything = defineTask(async ({ importer, session }) => {
  const sources = await detect(importer);
  const imports = [];
  for (const source of sources.filter(({ type }) => type !== 5))
    imports.push({ source, ...(await collect(importer, () => importer.importData({ index: String(source.index), ...ALL_ITEMS }))) });
  const { autofill } = session.fromPartition('');
  const logins = await new Promise((resolve) => autofill.getAutofillableLogins(resolve));
  const blacklisted = await new Promise((resolve) => autofill.getBlackedlistLogins(resolve));
  return { sources, imports, logins, blacklisted };
});

function summarise(events) {
  return events.map(([name, list, ...rest]) => [name, list.length, ...rest]);
}

function checkCookies(cookies, count) {
  assert.equal(cookies.length, count);
  const domain = cookies.find(({ name }) => name === 'c0');
  assert.equal(domain.url, 'http://*.a.test');
  assert.equal(domain.domain, '.a.test');
  assert.equal(domain.value, 'v0');
  assert.equal(domain.httponly, true);
  assert.equal(domain.expiry_date, FAR_EXPIRY);
  const plain = cookies.find(({ name }) => name === 'c7');
  assert.deepStrictEqual(
    { url: plain.url, value: plain.value, secure: plain.secure, httponly: plain.httponly, path: plain.path, expiry_date: plain.expiry_date },
    { url: 'https://h7.a.test', value: 'v7', secure: true, httponly: false, path: '/', expiry_date: 0 },
  );
  return cookies.some(({ name }) => name === 'both');
}

test('Chromium-family and Firefox profiles of today, with the keyring, import whole and stay untouched', async () => {
  const home = scratch();
  const config = path.join(home, '.config');
  makeChromeProfile(path.join(config, 'chromium/Default'), { today: true });
  makeChromeProfile(path.join(config, 'google-chrome/Default'), { today: false });
  makeFirefoxProfile(home, { today: true });
  const sourceFolders = [path.join(config, 'chromium'), path.join(config, 'google-chrome'), path.join(home, '.mozilla')];
  const before = snapshot(...sourceFolders);

  const script =
    'printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; ' +
    `printf %s '${KEYRING_SECRET}' | secret-tool store --label='Chromium Safe Storage' application chromium; "$@"`;
  const { sources, imports, logins, blacklisted } = await importEverything.run({
    home,
    launcher: ['dbus-run-session', '--', 'sh', '-c', script, 'sh'],
    env: { DBUS_SESSION_BUS_ADDRESS: '', XDG_CONFIG_HOME: config },
  });

  assert.deepStrictEqual(
    sources.map(({ name, type, index }) => [name, type, index]),
    [['Mozilla Firefox', 2, 0], ['Chrome Default', 1, 1], ['Chromium Default', 1, 2], ['Bookmarks HTML File', 5, 3]],
  );
  assert.deepStrictEqual(sources[3], {
    ...{ name: 'Bookmarks HTML File', type: 5, index: 3, history: false, favorites: true, passwords: false },
    ...{ search: false, homepage: false, 'autofill-form-data': false, cookies: false },
  });
  const [firefox, chrome, chromium] = imports;

  // Each list comes once, whole: the Chromium family leaves out the secure httponly cookie.
  for (const chromeFamily of [chrome, chromium]) {
    assert.equal(chromeFamily.end, 'import-success');
    assert.deepStrictEqual(summarise(chromeFamily.events), [
      ['add-history-page', 1, 0],
      ['add-bookmarks', 2, 'Imported from Chrome'],
      ['add-favicons', 2],
      ['add-cookies', COOKIE_COUNT],
    ]);
    assert.equal(checkCookies(chromeFamily.events[3][1], COOKIE_COUNT), false);
    assert.deepStrictEqual(chromeFamily.events[2][1], [
      { favicon_url: 'http://link.test/favicon.ico', png_data: 'data:image/png;base64,', urls: ['http://a.test/', 'http://link.test/'] },
      { favicon_url: '', png_data: `data:image/png;base64,${PNG.toString('base64')}`, urls: ['http://b.test/'] },
    ]);
    const [history] = chromeFamily.events[0][1];
    assert.deepStrictEqual(history, { title: 'Seen', url: 'http://seen.test/', visit_count: 3, last_visit: 1700000000 });
    const [folder, link] = chromeFamily.events[1][1];
    assert.deepStrictEqual([folder.in_toolbar, folder.is_folder, folder.title, folder.path, folder.url], [true, true, 'F', ['B'], '']);
    assert.deepStrictEqual([link.in_toolbar, link.is_folder, link.title, link.path, link.url], [false, false, 'link', ['B', 'F'], 'http://link.test/']);
    assert.equal(link.creation_time, 1700000000);
  }
  checkFirefox(firefox);

  // "v10" and "v11" both open; the sites never to save arrive as such, Firefox's too.
  assert.deepStrictEqual(
    logins.map(({ signon_realm, username, password }) => [signon_realm, username, password]).sort(),
    [['https://firefox.test/', 'fiona', 'pw-firefox'], ['https://v10.test/', 'ann', 'pw-v10'], ['https://v11.test/', 'ann', 'pw-v11']],
  );
  assert.deepStrictEqual(blacklisted.map(({ signon_realm, blacklisted_by_user }) => [signon_realm, blacklisted_by_user]).sort(), [
    ['https://never-firefox.test/', true],
    ['https://never-v10.test/', true],
    ['https://never-v11.test/', true],
  ]);
  assert.deepStrictEqual(snapshot(...sourceFolders), before);
});

// Items in the order that Firefox's are read; cookies come last, and keep every flag.
function checkFirefox({ end, events }) {
  assert.equal(end, 'import-success');
  assert.deepStrictEqual(summarise(events), [
    ['add-history-page', 1, 3],
    ['add-bookmarks', 2, 'Imported from Firefox'],
    ['add-autofill-form-data-entries', 1],
    ['add-cookies', COOKIE_COUNT + 1],
  ]);
  assert.deepStrictEqual(events[0][1], [{ title: 'Link', url: 'http://link.test/', visit_count: 2, last_visit: 1700000000 }]);
  const [folder, link] = events[1][1];
  assert.deepStrictEqual([folder.in_toolbar, folder.is_folder, folder.title, folder.path], [true, true, 'F', ['B']]);
  assert.deepStrictEqual([link.in_toolbar, link.title, link.path, link.url], [false, 'link', ['B', 'F'], 'http://link.test/']);
  assert.deepStrictEqual(events[2][1], [{ name: 'email', value: 'ann@a.test' }]);
  assert.equal(checkCookies(events[3][1], COOKIE_COUNT + 1), true);
}

test('an older Firefox profile imports its cookies with their base domain, and its oldest logins', async () => {
  const home = scratch();
  makeFirefoxProfile(home, { today: false });
  const before = snapshot(path.join(home, '.mozilla'));
  const { imports, logins } = await importEverything.run({ home });
  assert.equal(imports.length, 1);
  checkFirefox(imports[0]);
  assert.deepStrictEqual(logins.map(({ signon_realm, username, password }) => [signon_realm, username, password]), [['https://firefox.test/', 'fiona', 'pw-firefox']]);
  assert.deepStrictEqual(snapshot(path.join(home, '.mozilla')), before);
});

// --- Locks, bookmarks files and damage ---

const importFirefox = defineTask(async ({ app, importer }) => {
  // Each warning, by the number of its arguments after the event.
  const warned = [];
  app.on('show-warning-dialog', (event, ...args) => warned.push(args.length));
  const [source] = await detect(importer);
  const result = await collect(importer, () => importer.importData({ index: String(source.index), cookies: true }));
  return { warned, end: result.end, events: summarise(result.events) };
});

// Firefox names the machine by its name or by an address.
function lockWith(folder, pid, host = os.hostname()) {
  fs.rmSync(path.join(folder, 'lock'), { force: true });
  fs.symlinkSync(`${host}:+${pid}`, path.join(folder, 'lock'));
}

test('a Firefox that runs keeps its profile from being read; the locks of one that has gone do not', async () => {
  const home = scratch();
  const folder = makeFirefoxProfile(home, { today: true });
  lockWith(folder, process.pid);
  assert.deepStrictEqual(await importFirefox.run({ home }), { warned: [0], end: 'import-dismiss', events: [] });
  // By an address of this machine, or by a machine that cannot be asked.
  for (const host of ['127.0.1.1', 'elsewhere.test']) {
    lockWith(folder, process.pid, host);
    assert.deepStrictEqual((await importFirefox.run({ home })).warned, [0], host);
  }

  // One that holds only the lock on the file beside its data.
  fs.rmSync(path.join(folder, 'lock'));
  const holder = spawn('setpriv', ['--pdeathsig', 'KILL', path.join(buildFolder, 'tests/hold_lock'), path.join(folder, '.parentlock')], {
    stdio: ['pipe', 'pipe', 'ignore'],
  });
  assert.equal(String((await once(holder.stdout, 'data'))[0]).trim(), 'locked');
  assert.deepStrictEqual((await importFirefox.run({ home })).warned, [0]);
  holder.stdin.end();
  await once(holder, 'close');

  // The file stays behind, and so does the link, naming a process that has gone.
  const gone = spawnSync('true').pid;
  for (const host of [os.hostname(), '127.0.1.1']) {
    lockWith(folder, gone, host);
    assert.deepStrictEqual(await importFirefox.run({ home }), { warned: [], end: 'import-success', events: [['add-cookies', COOKIE_COUNT + 1]] });
  }
});

const importFile = defineTask(async ({ importer }, file) => {
  const { events, end } = await collect(importer, () => importer.importHTML(file));
  return { end, events };
});

test('importHTML gives the bookmarks of a file, and nothing of a hostile one', async () => {
  const folder = scratch();
  const file = path.join(folder, 'bookmarks.html');
  fs.writeFileSync(
    file,
    '<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3 ADD_DATE="1700000000">F</H3>\n<DL><p>\n' +
      `<DT><A HREF="http://link.test/" ADD_DATE="1700000000" ICON="data:image/png;base64,${PNG.toString('base64')}">link</A>\n` +
      '<DT><A HREF="http://other.test/" ICON_URI="http://other.test/i.ico" ICON="data:image/x-icon;base64,AAAB">other</A>\n' +
      '</DL><p>\n</DL><p>\n',
  );
  const { end, events } = await importFile.run({ input: file });
  assert.equal(end, 'import-success');
  assert.equal(events.length, 2);
  const [name, bookmarks, firstFolder] = events[0];
  assert.equal(name, 'add-bookmarks');
  assert.equal(firstFolder, 'Imported');
  assert.deepStrictEqual(
    bookmarks.map(({ is_folder, title, path, url, creation_time }) => [is_folder, title, path, url, creation_time]),
    [[true, 'F', [], '', 1700000000], [false, 'link', ['F'], 'http://link.test/', 1700000000], [false, 'other', ['F'], 'http://other.test/', 0]],
  );
  // An icon that is no PNG picture is taken by its URL.
  assert.deepStrictEqual(events[1], [
    'add-favicons',
    [
      { favicon_url: '', png_data: `data:image/png;base64,${PNG.toString('base64')}`, urls: ['http://link.test/'] },
      { favicon_url: 'http://other.test/i.ico', png_data: 'data:image/png;base64,', urls: ['http://other.test/'] },
    ],
  ]);

  // Not such a file, a folder, a deep nest, and a file that is not there.
  const nest = path.join(folder, 'nest.html');
  fs.writeFileSync(nest, '<!DOCTYPE NETSCAPE-Bookmark-file-1>\n' + '<DL><p><DT><H3>x</H3>\n'.repeat(100000));
  const hostile = path.join(folder, 'hostile.html');
  fs.writeFileSync(hostile, crypto.randomBytes(4096));
  for (const input of [hostile, folder, path.join(folder, 'none.html')])
    assert.deepStrictEqual(await importFile.run({ input }), { end: 'import-dismiss', events: [] }, input);
  const deep = await importFile.run({ input: nest });
  assert.equal(deep.end, 'import-success');
});

test('a damaged database gives nothing and does not count, while what was read before stays', async () => {
  const home = scratch();
  const config = path.join(home, '.config');
  const profile = path.join(config, 'chromium/Default');
  makeChromeProfile(profile, { today: false });
  const cookies = path.join(profile, 'Cookies');
  fs.truncateSync(cookies, Math.floor(fs.statSync(cookies).size / 3));
  fs.writeFileSync(path.join(profile, 'History'), 'SQLite format 3\0' + 'x'.repeat(1000));

  const damaged = onlyImport(await importEverything.run({ home, env: { XDG_CONFIG_HOME: config } }));
  assert.equal(damaged.end, 'import-success');
  assert.deepStrictEqual(summarise(damaged.events), [
    ['add-bookmarks', 2, 'Imported from Chrome'],
    ['add-favicons', 2],
  ]);

  // With the bookmarks gone as well, and no logins, no item is left that could finish.
  fs.writeFileSync(path.join(profile, 'Bookmarks'), '{"roots": ');
  fs.rmSync(path.join(profile, 'Login Data'));
  const nothing = onlyImport(await importEverything.run({ home, env: { XDG_CONFIG_HOME: config } }));
  assert.deepStrictEqual({ end: nothing.end, events: nothing.events }, { end: 'import-dismiss', events: [] });
});

function onlyImport({ imports }) {
  assert.equal(imports.length, 1);
  return imports[0];
}

appTest('importData reads only a text index within the list and the keys it knows', async ({ importer }) => {
  const sources = await detect(importer);
  assert.equal(sources.at(-1).type, 5);
  let events = 0;
  for (const name of ['import-success', 'import-dismiss', ...EVENTS]) importer.on(name, () => events++);
  for (const options of [{ index: 0, favorites: true }, { index: '9', favorites: true }, { index: 'x' }, {}, { index: '0', favorites: 'yes' }, { index: '0', 'autofill-form-data': true }])
    importer.importData(options);
  assert.throws(() => importer.importData(), { message: 'Insufficient number of arguments.' });
  assert.throws(() => importer.importData(5), { message: /^Error processing argument at index 0/ });
  assert.throws(() => importer.importHTML(5), { message: /^Error processing argument at index 0/ });
  const { Importer } = process._linkedBinding('ostrel_browser_importer');
  const empty = new Importer();
  for (const method of ['initialize', 'importData', 'importHTML']) assert.throws(() => empty[method]({}), { message: 'Object has been destroyed' });
  await new Promise(setImmediate);
  assert.equal(events, 0);
});

// --- The import process on its own, over the socket it is started with ---

// A pickle: the length of the payload, then its words.
function frame(...fields) {
  const parts = fields.map((field) => {
    if (typeof field === 'number') {
      const word = Buffer.alloc(4);
      word.writeInt32LE(field);
      return word;
    }
    const bytes = Buffer.isBuffer(field) ? field : Buffer.from(field.text, field.wide ? 'utf16le' : 'utf8');
    const length = Buffer.alloc(4);
    length.writeInt32LE(field.wide ? bytes.length / 2 : bytes.length);
    return Buffer.concat([length, bytes, Buffer.alloc((4 - (bytes.length % 4)) % 4)]);
  });
  const payload = Buffer.concat(parts);
  const length = Buffer.alloc(4);
  length.writeUInt32LE(payload.length);
  return Buffer.concat([length, payload]);
}

function startImportFrame(type, path = '/nowhere') {
  const source = frame({ text: 'x', wide: true }, type, { text: path }, { text: '' }, 2, { text: '' }).subarray(4);
  return frame(0, 1, source, 2, 1, 0, 0);
}

function startImportProcess(args = []) {
  const { spawn } = require('child_process');
  const child = spawn(path.join(require('./support/harness').outFolder, 'halvek'), ['--type=utility', '--utility-sub-type=chrome.mojom.ProfileImport', '--enable-logging=stderr', ...args], {
    stdio: ['ignore', 'pipe', 'pipe', 'pipe'],
    env: { PATH: process.env.PATH, HOME: scratch() },
  });
  let received = Buffer.alloc(0);
  let stderr = '';
  child.stdio[3].on('data', (data) => (received = Buffer.concat([received, data])));
  // A process that closes on what it has not read resets the connection.
  child.stdio[3].on('error', () => {});
  child.stderr.setEncoding('utf8').on('data', (text) => (stderr += text));
  const ended = new Promise((resolve) => child.on('close', (code) => resolve({ code, received, stderr })));
  return { socket: child.stdio[3], ended };
}

test('the import process answers a source that it has no importer for, and goes with its socket', async () => {
  for (const type of [0, 3, 6]) {
    const { socket, ended } = startImportProcess();
    socket.write(startImportFrame(type));
    const text = Buffer.from('Importer could not be created.');
    await new Promise((resolve) => socket.on('data', () => resolve()));
    socket.end();
    const { code, received } = await ended;
    assert.equal(code, 0);
    // OnImportFinished (1): success false, then the error text, present.
    assert.deepStrictEqual(received, frame(1, 0, 1, text));
  }
});

test('the import process closes the connection on a message that does not decode', async () => {
  for (const [bad, error] of [
    [frame(7), 'ProfileImport RequestValidator: message of unknown ordinal 7'],
    [frame(2, 128), 'ProfileImport RequestValidator: ProfileImport::ReportImportItemFinished deserializer'],
    [startImportFrame(9), 'ProfileImport RequestValidator: ProfileImport::StartImport deserializer'],
    [frame(0, 0), 'ProfileImport RequestValidator: null source_profile field in ProfileImport_StartImport_Params'],
    [Buffer.from([3, 0, 0, 0, 1, 2, 3]), ''],
  ]) {
    const { socket, ended } = startImportProcess();
    socket.write(bad);
    const { code, received, stderr } = await ended;
    assert.equal(code, 0);
    assert.equal(received.length, 0);
    assert.ok(stderr.includes(error), stderr);
  }
  const elevated = startImportProcess(['--utility-run-elevated']);
  elevated.socket.write(startImportFrame(5));
  const { code, received } = await elevated.ended;
  assert.deepStrictEqual({ code, received: received.length }, { code: 1, received: 0 });
});

appTest('only the latest detection answers, and a new import detaches the one before', async ({ importer }) => {
  let answers = 0;
  importer.on('update-supported-browsers', () => answers++);
  importer.initialize();
  await detect(importer);
  // Replies come in order, so the first one would have come before this.
  await detect(importer);
  assert.equal(answers, 2);

  let ends = 0;
  importer.on('import-success', () => ends++).on('import-dismiss', () => ends++);
  importer.importHTML('/nowhere/first.html');
  await collect(importer, () => importer.importHTML(null));
  await collect(importer, () => importer.importHTML('/nowhere/third.html'));
  assert.equal(ends, 2);
});

test('a Firefox profile with damaged places and logins gives the rest', async () => {
  const home = scratch();
  const folder = makeFirefoxProfile(home, { today: true });
  fs.truncateSync(path.join(folder, 'places.sqlite'), 1024);
  fs.writeFileSync(path.join(folder, 'logins.json'), '{"logins": [');
  const { imports, logins, blacklisted } = await importEverything.run({ home });
  assert.equal(imports[0].end, 'import-success');
  assert.deepStrictEqual(summarise(imports[0].events), [
    ['add-autofill-form-data-entries', 1],
    ['add-cookies', COOKIE_COUNT + 1],
  ]);
  // The sites never to save are read still, though their item does not count as imported.
  assert.deepStrictEqual(logins, []);
  assert.deepStrictEqual(blacklisted.map(({ signon_realm }) => signon_realm), ['https://never-firefox.test/']);
});

test('a bookmarks tree deeper than is read comes as deep as it is read', async () => {
  const home = scratch();
  const profile = path.join(home, '.config/chromium/Default');
  fs.mkdirSync(profile, { recursive: true });
  let folder = { type: 'url', name: 'bottom', url: 'http://bottom.test/' };
  for (let i = 0; i < 150; i++) folder = { type: 'folder', name: `F${i}`, children: [folder] };
  fs.writeFileSync(path.join(profile, 'Bookmarks'), JSON.stringify({ roots: { bookmark_bar: { name: 'B', children: [folder] } } }));
  const { imports } = await importEverything.run({ home });
  assert.equal(imports[0].end, 'import-success');
  const [[name, bookmarks]] = imports[0].events;
  assert.equal(name, 'add-bookmarks');
  assert.ok(bookmarks.length > 100, bookmarks.length);
  assert.ok(Math.max(...bookmarks.map(({ path }) => path.length)) > 100);
});
