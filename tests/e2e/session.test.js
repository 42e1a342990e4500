'use strict';

const assert = require('assert');
const { once } = require('events');
const fs = require('fs');
const path = require('path');
const { appTest, defineApp, defineTask, scratch, test } = require('./support/harness');

const inFolder = (folder) => ({ args: [`--user-data-dir=${folder}`] });

appTest('a partition string names one session', ({ app, session }) => {
  const { fromPartition } = session;
  for (const [given, partition] of [
    ['', 'persist:default'],
    ['persist:default', 'persist:default'],
    ['default', 'default'],
    ['persist:Work', 'persist:Work'],
    ['persist:work', 'persist:Work'],
    ['Persist:x', 'Persist:x'],
  ]) {
    assert.equal(fromPartition(given, 42).partition, partition);
    assert.ok(fromPartition(given) === fromPartition(partition));
    assert.ok(session.getAllSessions().includes(fromPartition(given)));
  }
  assert.ok(fromPartition('') instanceof session.Session);
  assert.ok(fromPartition('').cookies === fromPartition('').cookies);

  assert.ok(fromPartition('default').equal(fromPartition('')));
  assert.ok(!fromPartition('persist:work').equal(fromPartition('')));
  assert.throws(() => fromPartition('').equal(app), TypeError);

  fromPartition('persist:../out');
  const partitions = path.join(app.getPath('userData'), 'Partitions');
  assert.deepEqual(fs.readdirSync(partitions).sort(), ['%2E%2E%2Fout', 'persist%3Ax', 'work']);
  assert.equal(fs.statSync(path.join(partitions, 'work')).mode & 0o777, 0o700);
});

appTest('each new session is announced once, even to a listener that asks for it', (lumeth) => {
  const announced = [];
  lumeth.app.on('browser-context-created', (event, created) => {
    announced.push(created.partition);
    lumeth.session.fromPartition('temp');
  });
  lumeth.session.fromPartition('temp');
  assert.deepEqual(announced, ['persist:temp', 'temp']);
});

const asksTooEarly = defineApp(({ app, session }) => {
  assert.throws(() => session.fromPartition(''), {
    message: 'Session can only be received when app is ready',
  });
  assert.deepEqual(session.getAllSessions(), []);
  app.exit(7);
});

test('there is no session before "ready"', async () => {
  assert.equal((await asksTooEarly.run()).code, 7);
});

appTest('a preference keeps to its registered type', ({ session }) => {
  const prefs = session.fromPartition('').userPrefs;
  const types = {
    String: ['', 'a', 'b'],
    Dictionary: [{}, { a: 1 }, { 'b.c': [null] }],
    List: [[], [1], ['b', {}]],
    Boolean: [false, true, false],
    Integer: [0, 3, -7],
    Double: [0, 1.5, 8],
  };
  for (const [type, [empty, initial, value]] of Object.entries(types)) {
    const name = `my.${type}`;
    const read = () => prefs[`get${type}Pref`](name);
    prefs[`set${type}Pref`](name, value);
    assert.deepStrictEqual(read(), empty);
    prefs[`register${type}Pref`](name, initial, false);
    for (const other of Object.keys(types).filter((other) => other !== type)) {
      prefs[`set${other}Pref`](name, types[other][2]);
      const widens = type === 'Integer' && other === 'Double';
      assert.deepStrictEqual(prefs[`get${other}Pref`](name), widens ? initial : types[other][0]);
    }
    assert.deepStrictEqual(read(), initial);
    prefs[`set${type}Pref`](name, value);
    assert.deepStrictEqual(read(), value);
  }
  // A preference file has no place for these, which would come back as the default.
  for (const value of [NaN, Infinity, -Infinity]) {
    for (const write of [
      () => prefs.setDoublePref('my.Double', value),
      () => prefs.registerDoublePref('my.Double', value, false),
      () => prefs.setDefaultZoomLevel(value),
    ]) {
      assert.throws(write, { name: 'TypeError', message: 'A preference must be a finite number' });
    }
  }
  assert.deepStrictEqual([prefs.getDoublePref('my.Double'), prefs.getDefaultZoomLevel()], [8, 0]);
  assert.throws(() => prefs.registerIntegerPref('n', 1.5, false), /at index 1/);
  assert.throws(() => prefs.registerBooleanPref('b', true), /Insufficient number of arguments/);
});

appTest('derived sessions write preferences through, except overlaid ones', ({ session }) => {
  const parent = session.fromPartition('persist:p', { parent_partition: 'P' }).userPrefs;
  parent.registerStringPref('shared', '', false);
  parent.registerStringPref('private', '', true);
  parent.setStringPref('private', 'disk');

  const memory = session.fromPartition('p').userPrefs;
  assert.equal(memory.getStringPref('private'), 'disk');
  memory.setStringPref('shared', 'memory');
  memory.setStringPref('private', 'memory');
  memory.setDictionaryPref('app_state', { a: 1 });
  memory.setDefaultZoomLevel(2);
  assert.equal(memory.getStringPref('private'), 'memory');
  assert.equal(memory.getDefaultZoomLevel(), 0);
  assert.equal(parent.getStringPref('shared'), 'memory');
  assert.equal(parent.getStringPref('private'), 'disk');
  assert.deepEqual(parent.getDictionaryPref('app_state'), {});

  const child = session.fromPartition('persist:c', { parent_partition: 'p' });
  child.userPrefs.setStringPref('private', 'child');
  assert.equal(parent.getStringPref('private'), 'child');
  assert.ok(child.equal(session.fromPartition('persist:p')));
});

const countsItsRuns = defineApp(({ app, session }, ending) => {
  app.on('ready', () => {
    const prefs = session.fromPartition('').userPrefs;
    const count = (then) => () => {
      prefs.registerIntegerPref('my.runs', 0, false);
      prefs.setIntegerPref('my.runs', prefs.getIntegerPref('my.runs') + 1);
      then();
    };
    ({
      'app.exit in ready': count(() => app.exit(0)),
      'app.exit': () => setImmediate(count(() => app.exit(0))),
      'process.exit': () => setImmediate(count(() => process.exit(0))),
      'app.quit': () => app.on('quit', count(() => {})).quit(),
    })[ending]();
  });
});
const readJson = (...names) => JSON.parse(fs.readFileSync(path.join(...names), 'utf8'));

test('preferences survive every way to end', async () => {
  const folder = scratch();
  const endings = ['app.exit in ready', 'app.exit', 'process.exit', 'app.quit'];
  for (const [index, input] of endings.entries()) {
    await countsItsRuns.run({ ...inFolder(folder), input });
    assert.deepEqual(readJson(folder, 'UserPrefs'), { my: { runs: index + 1 } }, input);
  }
});

// Answers the name that each partition kept from the run before, and keeps its own.
const keepsItsName = defineTask(({ session }, partitions) =>
  partitions.map((partition) => {
    const prefs = session.fromPartition(`persist:${partition}`).userPrefs;
    prefs.registerStringPref('my.name', '', false);
    const kept = prefs.getStringPref('my.name');
    prefs.setStringPref('my.name', partition);
    return kept;
  }),
);

test('a partition with a long name keeps its preferences on disk', async () => {
  const folder = scratch();
  const partitions = ['中'.repeat(40), 'a'.repeat(255), `long/${'b'.repeat(300)}`];
  // The longest name that always had a folder of its own keeps that folder.
  const existing = path.join(folder, 'Partitions', 'a'.repeat(255));
  fs.mkdirSync(existing, { recursive: true });
  fs.writeFileSync(path.join(existing, 'UserPrefs'), '{"my": {"name": "old"}}');

  const run = () => keepsItsName.run({ ...inFolder(folder), input: partitions });
  assert.deepEqual(await run(), ['', 'old', '']);
  assert.deepEqual(await run(), partitions);
  for (const name of fs.readdirSync(path.join(folder, 'Partitions')))
    assert.ok(Buffer.byteLength(name) <= 255, name);
});

test('a corrupt file is kept aside, beside an earlier one', async () => {
  const folder = scratch();
  for (const contents of ['{"my": {"ru', '[]']) {
    fs.writeFileSync(path.join(folder, 'UserPrefs'), contents);
    const { stderr } = await countsItsRuns.run({ ...inFolder(folder), input: 'app.exit' });
    assert.match(stderr, /Could not read .*UserPrefs/);
    assert.deepEqual(readJson(folder, 'UserPrefs'), { my: { runs: 1 } });
  }
  assert.equal(fs.readFileSync(path.join(folder, 'UserPrefs.bad'), 'utf8'), '{"my": {"ru');
  assert.equal(fs.readFileSync(path.join(folder, 'UserPrefs.2.bad'), 'utf8'), '[]');
});

const LARGE = 8_000_000;
const writesMuch = defineTask(({ session }) => {
  const prefs = session.fromPartition('').userPrefs;
  prefs.registerStringPref('text', '', false);
  prefs.setStringPref('text', 'n'.repeat(LARGE));
  return new Promise(() => {});
});

test('a kill during a write leaves the old file or the new one', async () => {
  const folder = scratch();
  fs.writeFileSync(path.join(folder, 'UserPrefs'), '{"text": "old"}');
  const watcher = fs.watch(folder);
  const child = await writesMuch.start(inFolder(folder));
  while ((await once(watcher, 'change'))[0] !== 'change');
  child.kill('SIGKILL');
  watcher.close();
  await child.finished;
  assert.ok(['old', 'n'.repeat(LARGE)].includes(readJson(folder, 'UserPrefs').text));
});

const setsDownloadPaths = defineTask(({ session }) => {
  session.fromPartition('').setDownloadPath('/disk');
  session.fromPartition('default').setDownloadPath('/memory');
});

test("a session in memory leaves the default session's file alone", async () => {
  const folder = scratch();
  await setsDownloadPaths.run(inFolder(folder));
  assert.deepEqual(readJson(folder, 'Preferences'), { download: { default_directory: '/disk' } });
});
