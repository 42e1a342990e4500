'use strict';

const assert = require('assert');
const { once } = require('events');
const fs = require('fs');
const path = require('path');
const { appTest, defineTask, scratch, test } = require('./support/harness');

const ALICE = {
  signon_realm: 'http://127.0.0.1:8080/',
  origin: 'http://127.0.0.1:8080/login',
  username: 'alice',
  username_element: 'user',
  password: 'correct horse battery',
  password_element: 'pass',
};

// The logins that the callback is given next.
function nextLogins(calls) {
  return new Promise((resolve) => calls.push(resolve));
}

function subscribe(autofill, method) {
  const waiting = [];
  autofill[method]((logins) => waiting.shift()?.(logins));
  return waiting;
}

const saveLogins = defineTask(async ({ app, session }, phase) => {
  const { autofill } = session.fromPartition('');
  const calls = subscribe(autofill, 'getAutofillableLogins');
  const first = await nextLogins(calls);
  if (phase === 'read') {
    const blacklisted = await new Promise((resolve) => autofill.getBlackedlistLogins(resolve));
    return { first, blacklisted };
  }
  autofill.addLogin(ALICE);
  const added = await nextLogins(calls);
  autofill.addLogin({ signon_realm: 'http://never.test/', origin: 'http://never.test/', blacklisted_by_user: true });
  await nextLogins(calls);
  return { first, added, userData: app.getPath('userData') };
});

test('logins are kept sealed in the profile, under a key file only the user reads', async () => {
  const home = scratch();
  const { first, added, userData } = await saveLogins.run({ home, input: 'save' });
  assert.deepStrictEqual(first, []);
  assert.deepStrictEqual(added, [
    {
      ...{ signon_realm: ALICE.signon_realm, origin: ALICE.origin, username: 'alice' },
      ...{ username_element: 'user', password: ALICE.password, password_element: 'pass' },
      ...{ action: '', preferred: false, blacklisted_by_user: false },
    },
  ]);

  const bytes = fs.readFileSync(path.join(userData, 'Login Data'));
  for (const secret of [ALICE.password, Buffer.from(ALICE.password).toString('base64').slice(0, 20)])
    assert.equal(bytes.indexOf(secret), -1, secret);
  const key = fs.statSync(path.join(userData, 'Safe Storage Key'));
  assert.equal(key.mode & 0o777, 0o600);

  const { first: again, blacklisted } = await saveLogins.run({ home, input: 'read' });
  assert.deepStrictEqual(again, added);
  assert.deepStrictEqual(
    blacklisted.map(({ signon_realm, blacklisted_by_user }) => ({ signon_realm, blacklisted_by_user })),
    [{ signon_realm: 'http://never.test/', blacklisted_by_user: true }],
  );
});

appTest('the login methods check their record, and each query calls back after every change', async ({ session }) => {
  const { autofill } = session.fromPartition('');
  for (const method of ['getAutofillableLogins', 'getBlackedlistLogins'])
    assert.throws(() => autofill[method](), { name: 'Error', message: '`callback` is a required field' });
  for (const method of ['addLogin', 'updateLogin', 'removeLogin']) {
    assert.throws(() => autofill[method](), { name: 'TypeError', message: 'Insufficient number of arguments.' });
    for (const record of [{}, { signon_realm: 'x' }, { origin: 'http://a.test/' }, 5, { signon_realm: '', origin: 'http://a.test/' }])
      assert.throws(() => autofill[method](record), { name: 'TypeError', message: /^Error processing argument at index 0/ });
  }

  // Only the second subscription is called; one that replaces itself while called runs on.
  const replaced = [];
  autofill.getAutofillableLogins((logins) => replaced.push(logins));
  const calls = subscribe(autofill, 'getAutofillableLogins');
  assert.deepStrictEqual(await nextLogins(calls), []);
  autofill.addLogin(ALICE);
  assert.deepStrictEqual((await nextLogins(calls)).map(({ password }) => password), [ALICE.password]);
  autofill.updateLogin({ ...ALICE, password: 'new', username: 'alice', extra: 1 }, 'ignored');
  assert.deepStrictEqual((await nextLogins(calls)).map(({ password }) => password), ['new']);
  autofill.removeLogin(ALICE);
  assert.deepStrictEqual(await nextLogins(calls), []);
  assert.deepStrictEqual(replaced, []);

  let rounds = 0;
  const done = new Promise((resolve) => {
    const again = (logins) => {
      if (++rounds === 3) return resolve(logins);
      autofill.getAutofillableLogins(again);
    };
    autofill.getAutofillableLogins(again);
  });
  assert.deepStrictEqual(await done, []);
  autofill.addLogin(ALICE);
  autofill.clearLogins();
  const cleared = subscribe(autofill, 'getAutofillableLogins');
  assert.deepStrictEqual(await nextLogins(cleared), []);
});

appTest('addresses and cards are added, read back and removed by GUID', async ({ session }) => {
  const { autofill } = session.fromPartition('');
  const changed = () => once(process, 'personal-data-changed');
  await changed(); // The first load.

  let next = changed();
  autofill.addProfile({
    guid: '',
    full_name: 'Ann Lee',
    street_address: '1 Main St',
    city: 'Springfield',
    postal_code: 12345,
    email: 'ann@example.org',
    language_code: 'en',
  });
  const [[guid], noCards] = await next;
  assert.match(guid, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  assert.deepStrictEqual(noCards, []);
  assert.deepStrictEqual(autofill.getProfile(guid), {
    full_name: 'Ann Lee',
    street_address: '1 Main St',
    city: 'Springfield',
    email: 'ann@example.org',
  });

  // A GUID that names nothing adds nothing; the GUID of a stored one changes it.
  next = changed();
  autofill.addProfile({ guid: '01234567-89ab-4cde-8f01-23456789abcd', full_name: 'Nobody' });
  autofill.addProfile({ guid, full_name: 'Ann Lee', city: 'Shelbyville' });
  autofill.addProfile({ full_name: 'no guid' });
  const [profiles] = await next;
  assert.deepStrictEqual(profiles, [guid]);
  assert.deepStrictEqual(autofill.getProfile(guid), { full_name: 'Ann Lee', city: 'Shelbyville' });

  next = changed();
  autofill.addCreditCard({ guid: 'x', name: 'Ann Lee', card_number: '4111111111111111', expiration_month: '04', expiration_year: '2031' });
  const [, [card]] = await next;
  assert.deepStrictEqual(autofill.getCreditCard(card), {
    name: 'Ann Lee',
    card_number: '4111111111111111',
    expiration_month: '04',
    expiration_year: '2031',
  });
  assert.deepStrictEqual(autofill.getCreditCard('01234567-89ab-4cde-8f01-23456789abcd'), {});
  const file = fs.readFileSync(path.join(require('lumeth').app.getPath('userData'), 'Web Data'));
  assert.equal(file.indexOf('4111111111111111'), -1);

  // Each change is told once it is stored.
  autofill.removeProfile(guid);
  autofill.removeCreditCard(card);
  assert.deepStrictEqual(await changed(), [[], [card]]);
  assert.deepStrictEqual(await changed(), [[], []]);
  assert.deepStrictEqual(autofill.getProfile(guid), {});

  // An in-memory session shares them with the session on disk of the same name.
  const memory = session.fromPartition('shared').autofill;
  await changed();
  memory.addProfile({ guid: '', full_name: 'Bea' });
  const [[shared]] = await changed();
  assert.deepStrictEqual(session.fromPartition('persist:shared').autofill.getProfile(shared), {
    full_name: 'Bea',
  });
  assert.deepStrictEqual(autofill.getProfile(shared), {});
  next = changed();
  autofill.clearAutofillData();
  assert.deepStrictEqual(await next, [[], []]);
});

// The keyring is a real one, on a bus of its own: the key goes there, and no key file is written.
const keyringLogins = defineTask(async ({ app, session }) => {
  const { autofill } = session.fromPartition('');
  const calls = subscribe(autofill, 'getAutofillableLogins');
  await nextLogins(calls);
  autofill.addLogin(ALICE);
  await nextLogins(calls);
  return app.getPath('userData');
});

test('under an unlocked keyring the key is kept there', async () => {
  const home = scratch();
  const script =
    'printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; "$@"; ' +
    'status=$?; echo "keyring $(secret-tool lookup application halvek)"; exit $status';
  const start = keyringLogins.start({
    home,
    launcher: ['dbus-run-session', '--', 'sh', '-c', script, 'sh'],
    env: { DBUS_SESSION_BUS_ADDRESS: '' },
  });
  const { code, lines, stderr } = await (await start).finished;
  assert.equal(code, 0, stderr);
  const userData = JSON.parse(lines.find((line) => line.startsWith('returned ')).slice(9)).value;
  assert.match(lines.find((line) => line.startsWith('keyring ')), /^keyring [0-9a-f]{64}$/);
  assert.ok(!fs.existsSync(path.join(userData, 'Safe Storage Key')));
  assert.ok(fs.existsSync(path.join(userData, 'Login Data')));
});
