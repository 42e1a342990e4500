'use strict';

const assert = require('assert');
const { promisify } = require('util');
const { appTest, defineTask, scratch, test } = require('./support/harness');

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
});
