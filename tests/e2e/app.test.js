'use strict';

const assert = require('assert');
const { execFileSync, spawnSync } = require('child_process');
const { once } = require('events');
const { appTest, defineApp, defineTask, test } = require('./support/harness');
const { evaluate } = require('./support/pages');
const { readProc } = require('./support/processes');

appTest('name and version come from the manifest, else from the executable', ({ app }) => {
  assert.deepEqual([app.getName(), app.getVersion()], ['test', '1.0.0']);
  app.setName('');
  app.setVersion('');
  assert.deepEqual([app.getName(), app.getVersion()], ['Halvek', '4.4.9']);
});

appTest('paths', ({ app }) => {
  assert.equal(app.getPath('exe'), process.execPath);
  assert.equal(app.getPath('cache'), app.getPath('appData'));
  assert.throws(() => app.getPath('Home'), { message: 'Failed to get path' });
  assert.throws(() => app.getPath('userCache'), { message: 'Failed to get path' });
  assert.throws(() => app.setPath('unknown', 'relative'), { message: 'path must be absolute' });
  assert.throws(() => app.setPath('unknown', '/x'), { message: 'Failed to set path' });
  app.setPath('userCache', '/not/there');
  assert.equal(app.getPath('userCache'), '/not/there');
});

appTest('hardware acceleration cannot be disabled once ready', ({ app }) => {
  assert.throws(() => app.disableHardwareAcceleration(), /only be called before app is ready/);
});

appTest('a memory pressure alert collects garbage', async ({ app, v8Util }) => {
  const map = v8Util.createDoubleIDWeakMap();
  const kept = {};
  (() => map.set([1, 2], {}))();
  map.set([2, 1], {});
  map.set([2, 1], kept);
  app.sendMemoryPressureAlert();
  assert.deepEqual([map.has([1, 2]), map.get([2, 1]) === kept], [false, true]);
  assert.throws(() => map.has([1, 2, 3]), /conversion failure/);
});

const quietPage = defineApp(({ app, BrowserWindow }) => {
  app.on('ready', async () => {
    const window = new BrowserWindow({ show: false });
    await window.loadURL('data:text/html,<p>Quiet');
    console.log('loaded');
    // What runs next finds its code again.
    process.stdin.once('data', async () => {
      const hash = require('crypto').createHash('sha256').update('').digest('hex');
      console.log(`${await evaluate(window.webContents, '6 * 7')} ${hash.slice(0, 8)}`);
      app.exit(0);
    });
  });
});

// The resident kilobytes of libnode's mappings in that process.
function residentInNode(pid) {
  const mappings = readProc(pid, 'smaps').split(/^(?=[0-9a-f]+-)/m);
  const inNode = mappings.filter((mapping) => /^\S+ \S+ \S+ \S+ \d+ +\S*\/libnode\.so/.test(mapping));
  return inNode.reduce((total, mapping) => total + Number(/^Rss:\s+(\d+)/m.exec(mapping)[1]), 0);
}

// Watched from outside, since any script inside runs some of the code again.
test('the code that start-up ran leaves memory once the pages are quiet', async () => {
  const child = await quietPage.start();
  await once(child.stdout, 'data');
  const loaded = residentInNode(child.pid);
  const since = Date.now();
  while (residentInNode(child.pid) > loaded / 2) {
    assert.ok(Date.now() - since < 20_000, `${residentInNode(child.pid)} of ${loaded} kB still resident`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  child.stdin.write('\n');
  assert.deepEqual((await child.finished).lines, ['loaded', '42 e3b0c442']);
});

appTest('hidden values are invisible to scripts', ({ v8Util }) => {
  const object = Object.freeze({});
  v8Util.setHiddenValue(object, 'a', 5);
  assert.deepEqual([v8Util.getHiddenValue(object, 'a'), Reflect.ownKeys(object)], [5, []]);
  v8Util.deleteHiddenValue(object, 'a');
  assert.equal(v8Util.getHiddenValue(object, 'a'), undefined);
});

appTest("a listener's exception reaches the script that caused the event", ({ app }) => {
  app.once('before-quit', (event) => {
    event.preventDefault();
    throw new Error('thrown');
  });
  assert.throws(() => app.quit(), { message: 'thrown' });
});

const changesNetwork = defineTask(async ({ app }) => {
  const ip = (command) => execFileSync('ip', command.split(' '));
  ip('link add near type veth peer name far');
  ip('address add 192.0.2.1/24 dev near');
  ip('link set near up');
  for (const [command, event] of [
    ['link set far up', 'network-connected'],
    ['link set far down', 'network-disconnected'],
  ]) {
    ip(command);
    await once(app, event);
  }
});

const OWN_NETWORK = ['unshare', '--map-root-user', '--net'];

test('tells when the network comes and goes', async (t) => {
  const [command, ...args] = [...OWN_NETWORK, 'ip', 'link', 'add', 'type', 'veth'];
  if (spawnSync(command, args).status !== 0) return t.skip('This machine allows no network of our own.');
  await changesNetwork.run({ launcher: OWN_NETWORK });
});
