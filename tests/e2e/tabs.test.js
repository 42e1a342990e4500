'use strict';

const assert = require('assert/strict');
const { once } = require('events');
const { appTest, writeFiles } = require('./support/harness');
const { evaluate, serve } = require('./support/pages');
const { openPrivileged } = require('./support/privileged');
const { ownPssMegabytes, processTree, renderers } = require('./support/processes');
const { until } = require('./support/x11');

// Pages that are never cached, with a count of each one's loads.
async function countingSite(host) {
  const loads = {};
  const origin = await serve(
    Object.fromEntries(
      ['/a', '/b'].map((path) => [
        path,
        (request, response) => {
          loads[path] = (loads[path] ?? 0) + 1;
          response.writeHead(200, { 'Content-Type': 'text/html', 'Cache-Control': 'no-store' });
          response.end(`<title>${path}</title>${path}`);
        },
      ]),
    ),
  );
  return { loads, origin: origin.replace('127.0.0.1', host) };
}

const guests = () => require('lumeth').webContents.getAllWebContents().filter((c) => c.isGuest());

// Adds webviews on `urls`, and answers their guests once they have loaded, in the same order.
async function addWebviews(run, urls) {
  const ids = await run(async (urls) => {
    const ids = urls.map((url) => {
      const view = document.createElement('webview');
      view.style.cssText = 'width:200px;height:100px';
      view.src = url;
      document.body.append(view);
      return view;
    });
    await null;
    return ids.map((view) => view.getGuestInstanceId());
  }, urls);
  await until(() => ids.every((id) => guests().some((g) => g.guestInstanceId === id && !g.isLoading())));
  return ids.map((id) => guests().find((guest) => guest.guestInstanceId === id));
}

function record(page, names) {
  const seen = [];
  for (const name of names) page.on(name, (event, ...args) => seen.push([name, ...args]));
  return seen;
}

appTest('guests are tabs of their window, and a background tab is discarded and comes back', async () => {
  const first = await countingSite('127.0.0.1');
  const second = await countingSite('localhost');
  const { window, run } = await openPrivileged();
  const [front, back] = await addWebviews(run, [`${first.origin}/a`, `${second.origin}/a`]);
  assert.deepEqual([front.getId() > 0, back.getId() > front.getId()], [true, true]);
  assert.ok(require('lumeth').webContents.fromTabID(back.getId()) === back);
  assert.equal(require('lumeth').webContents.fromTabID(-5), undefined);

  back.loadURL(`${second.origin}/b`);
  await once(back, 'did-stop-loading');
  assert.deepEqual(second.loads, { '/a': 1, '/b': 1 });

  // Only the test's own debugger is attached, and that is enough to refuse.
  const events = record(back, ['will-discard', 'discarded', 'discard-aborted']);
  back.debugger.attach();
  back.discard();
  back.debugger.detach();
  back.once('will-discard', (event) => event.preventDefault());
  back.discard();
  assert.deepEqual(events, [['will-discard'], ['discard-aborted'], ['will-discard'], ['discard-aborted']]);
  events.length = 0;

  // A background tab is hidden, though its element is on the screen; one that is shown would load again
  // at once.
  back.setActive(false);
  const seen = [];
  back.on('render-view-created', (event, pid) => seen.push(['created', pid]));
  const [, pid] = await new Promise((resolve) => {
    back.once('render-view-deleted', (...args) => resolve(args));
    back.discard();
  });
  assert.deepEqual(events, [['will-discard'], ['discarded']]);
  await until(() => !renderers().includes(pid));
  assert.ok(renderers().length > 0);
  assert.deepEqual(
    [back.getURL(), back.controller().getEntryCount(), back.controller().getCurrentEntryIndex()],
    [`${second.origin}/b`, 2, 1],
  );
  // Discarding again changes nothing.
  back.discard();
  assert.deepEqual(events.slice(2), [['will-discard'], ['discarded']]);

  // Until it is shown it stays without a document.
  const title = () =>
    new Promise((resolve) => back.executeScriptInTab('test', 'document.title', {}, (...args) => resolve(args)));
  await evaluate(front, 'new Promise(requestAnimationFrame)');
  assert.deepEqual(await title(), ['The page has been discarded', `${second.origin}/b`, null]);
  assert.deepEqual([seen, second.loads], [[], { '/a': 1, '/b': 1 }]);

  const active = [front, back].map((page) => record(page, ['set-active']));
  back.setActive(true);
  await once(back, 'did-stop-loading');
  assert.deepEqual(active, [[['set-active', false]], [['set-active', true]]]);
  assert.ok(seen.length === 1 && seen[0][1] !== pid);
  assert.deepEqual(await title(), ['', `${second.origin}/b`, '/b']);
  assert.deepEqual([second.loads, first.loads], [{ '/a': 1, '/b': 2 }, { '/a': 1 }]);
  window.destroy();
});

appTest('discarding is refused where it would lose what the page has', async ({ webContents }) => {
  const origin = await serve({ '/': 'x', '/never': () => {} });
  const { contents: privileged } = await openPrivileged();
  const blank = webContents.create({});
  const moving = webContents.create({});
  moving.loadURL(origin);
  await once(moving, 'did-stop-loading');
  moving.loadURL(`${origin}/never`);
  await until(() => moving.isWaitingForResponse());
  for (const [name, page] of Object.entries({ privileged, blank, moving })) {
    const events = record(page, ['discarded', 'discard-aborted']);
    page.discard();
    assert.deepEqual([name, events], [name, [['discard-aborted']]]);
  }
});

appTest('tabs are pinned, indexed and moved between windows', async ({ BrowserWindow }) => {
  const site = await countingSite('127.0.0.1');
  const { window, run } = await openPrivileged();
  const [one, two] = await addWebviews(run, [`${site.origin}/a`, `${site.origin}/b`]);
  const events = [one, two].map((page) => record(page, ['pinned', 'set-tab-index']));

  assert.deepEqual([one.pinned, one.isPlaceholder()], [false, false]);
  two.setPinned(true);
  two.setPinned(true);
  assert.deepEqual([two.pinned, two.isPlaceholder()], [true, true]);
  one.setTabIndex(4);
  two.setTabIndex(7);
  assert.deepEqual(events, [[['set-tab-index', 4]], [['pinned', true], ['set-tab-index', 7]]]);

  assert.throws(() => one._attachGuest('x'), /`windowId` is a required field/);
  assert.equal(one._attachGuest(123456, 7), false);
  // Into the place of the tab that has index 7: `one` leaves its own, so `two` is active for a moment,
  // and then takes the place of `two`.
  const active = [one, two].map((page) => record(page, ['set-active']));
  assert.equal(one._attachGuest(window.id, 7), true);
  assert.deepEqual(active, [
    [['set-active', false], ['set-active', true]],
    [['set-active', true], ['set-active', false]],
  ]);
  // There `one` is the tab with index 7, so `two` cannot come back into its place by that index.
  assert.equal(two._attachGuest(window.id, 4), true);
  assert.equal(active[1].length, 2);
  const other = new BrowserWindow({ show: false });
  assert.equal(two._attachGuest(other.id), true);
  other.destroy();
  window.destroy();
});

appTest(
  'opening and closing 50 tabs leaves no wrappers, renderers or memory behind',
  { args: ['--js-flags=--expose-gc'] },
  async ({ app, webContents }) => {
  const site = await countingSite('127.0.0.1');
  const { window, run } = await openPrivileged();
  const round = async (count) => {
    const tabs = await addWebviews(run, Array.from({ length: count }, (_, i) => `${site.origin}/a?${i}`));
    await run(() => document.querySelectorAll('webview').forEach((view) => view.remove()));
    await until(() => tabs.every((tab) => tab.isDestroyed()));
  };
  // Collects, and has every process hand back what it freed.
  const settle = async () => {
    for (let i = 0; i < 3; ++i) {
      await run(() => gc());
      gc();
      app.sendMemoryPressureAlert();
      await run(() => new Promise(requestAnimationFrame));
    }
  };
  // The first rounds grow the heaps and caches that later ones reuse.
  await round(10);
  await round(10);
  await settle();
  await until(() => renderers().length <= 3);
  const before = { wrappers: webContents.getAllWebContents().length, renderers: renderers().length };
  // Tests that run beside this one share the executable's files, and so change their part of them.
  const memory = ownPssMegabytes(processTree(process.pid));
  for (let i = 0; i < 5; ++i) await round(10);
  assert.equal(site.loads['/a'], 70);
  await settle();
  await until(() => renderers().length <= before.renderers);
  assert.deepEqual({ wrappers: webContents.getAllWebContents().length, renderers: renderers().length }, before);
  const after = ownPssMegabytes(processTree(process.pid));
  assert.ok(after < memory * 1.1, `${memory.toFixed(0)} MB before, ${after.toFixed(0)} MB after`);
  window.destroy();
  },
);

// Shows the guest with that instance id in a new webview of the page.
const showGuest = (run, id) =>
  run((id) => {
    const view = document.createElement('webview');
    view.setAttribute('guestinstance', id);
    view.style.cssText = 'width:200px;height:100px';
    document.body.append(view);
  }, id);

appTest('scripts create tabs, which load once an element shows them', async ({ webContents }) => {
  const site = await countingSite('127.0.0.1');
  const { window, run } = await openPrivileged();
  const owner = window.webContents;
  const done = () => {};
  for (const [args, message] of [
    [[owner, owner.session, {}], /Wrong number of arguments/],
    [[{}, owner.session, {}, done], /`owner` is a required field/],
    [[owner, {}, {}, done], /`session` is a required field/],
    [[owner, owner.session, 'x', done], /`options` is a required field/],
    [[owner, owner.session, {}, 1], /`callback` is a required field/],
  ])
    assert.throws(() => webContents.createTab(...args), message);

  const seen = [];
  for (const name of ['on-tab-created', 'add-new-contents'])
    process.on(name, (event, ...args) => seen.push([name, ...args]));
  const create = (options) => new Promise((resolve) => webContents.createTab(owner, owner.session, options, resolve));

  const options = { url: `${site.origin}/a`, active: false, index: 3, pinned: true, windowId: window.id };
  const tab = await create(options);
  assert.deepEqual(seen, [
    ['on-tab-created', tab, options],
    ['add-new-contents', owner, tab, 'background-tab', { x: 0, y: 0, width: 0, height: 0 }, false],
  ]);
  assert.deepEqual([tab.getType(), tab.pinned, tab.isPlaceholder(), tab.getURL()], ['webview', true, true, '']);
  assert.deepEqual(site.loads, {});
  await showGuest(run, tab.guestInstanceId);
  await once(tab, 'did-stop-loading');
  assert.deepEqual(site.loads, { '/a': 1 });

  // Prevented, the tab goes.
  process.once('add-new-contents', (event) => event.preventDefault());
  assert.equal(await create({ url: `${site.origin}/b` }), null);
  assert.equal(guests().length, 1);

  // Discarded at birth, it shows its one entry and loads it only when it is made active.
  const sleeper = await create({ url: `${site.origin}/b`, title: 'Later', active: false, discarded: true });
  await showGuest(run, sleeper.guestInstanceId);
  await until(() => sleeper.attached);
  const history = () => [sleeper.getURL(), sleeper.controller().getEntryCount()];
  assert.deepEqual([sleeper.isLoading(), site.loads], [false, { '/a': 1 }]);
  assert.deepEqual([...history(), sleeper.getTitle()], [`${site.origin}/b`, 1, 'Later']);
  sleeper.setActive(true);
  await once(sleeper, 'did-stop-loading');
  assert.deepEqual([site.loads, history()], [{ '/a': 1, '/b': 1 }, [`${site.origin}/b`, 1]]);
  // Without a URL there is nothing to show.
  const blank = await create({ active: false, discarded: true, title: 'None' });
  assert.deepEqual([blank.getURL(), blank.controller().getEntryCount()], ['', 0]);
  window.destroy();
});

appTest('a detached guest leaves a stand-in with its history in the tab strip', async () => {
  const site = await countingSite('127.0.0.1');
  const { run } = await openPrivileged();
  const [tab] = await addWebviews(run, [`${site.origin}/a`]);
  tab.loadURL(`${site.origin}/b`);
  await once(tab, 'did-stop-loading');
  tab.setPinned(true);

  const standIn = tab._detachGuest();
  assert.deepEqual(
    [standIn.getType(), standIn.isPlaceholder(), standIn.pinned, tab.pinned, tab.isPlaceholder()],
    ['webview', true, true, true, true],
  );
  // The tab has left the strip, so it has no place to give up.
  assert.equal(tab._detachGuest(), null);
  await showGuest(run, standIn.guestInstanceId);
  await until(() => standIn.controller().getEntryCount() === 2 && !standIn.isLoading());
  assert.deepEqual(
    [standIn.getURL(), standIn.controller().getCurrentEntryIndex(), site.loads],
    [`${site.origin}/b`, 1, { '/a': 1, '/b': 2 }],
  );

  // An unpinned stand-in has served its time once it is shown.
  const [other] = await addWebviews(run, [`${site.origin}/a`]);
  const gone = other._detachGuest();
  await showGuest(run, gone.guestInstanceId);
  await until(() => gone.isDestroyed());
});

appTest('a tab runs scripts in its frames, in their own world or in the page\'s', async ({ webContents }) => {
  const origin = await serve({
    '/': '<script>var mark = "page"</script><iframe srcdoc="<script>var mark = 1</script>"></iframe>',
  });
  const page = webContents.create({});
  page.loadURL(origin);
  await once(page, 'did-stop-loading');
  const run = (code, options) =>
    new Promise((resolve) => {
      assert.equal(page.executeScriptInTab('ext', code, options, (...args) => resolve(args)), true);
    });

  for (const [args, message] of [
    [[], /extensionId is a required field/],
    [[1, 'x', {}], /extensionId is a required field/],
    [['ext'], /codeString is a required field/],
    [['ext', 'x'], /options is a required field/],
    [['ext', 'x', 'y'], /options is a required field/],
  ])
    assert.throws(() => page.executeScriptInTab(...args), message);
  assert.equal(page.executeScriptInTab('ext', 'x', { file: 'a.js' }), false);

  // A file runs in place of the code, when it is one of an enabled extension's own.
  const { session } = require('lumeth');
  const ready = once(process, 'EXTENSION_READY_INTERNAL');
  session.fromPartition('').extensions.load(writeFiles({
    'manifest.json': JSON.stringify({ name: 'Scripts', version: '1.0', manifest_version: 2 }),
    'a.js': 'document.title + " from a file"',
  }));
  const [{ id }] = await ready;
  const fromFile = await new Promise((resolve) => {
    assert.equal(page.executeScriptInTab(id, 'unused', { file: 'a.js' }, (...args) => resolve(args)), true);
  });
  assert.deepEqual(fromFile, ['', `${origin}/`, ' from a file']);
  for (const file of ['b.js', '../a.js', '/etc/passwd'])
    assert.equal(page.executeScriptInTab(id, 'x', { file }), false);

  const url = `${origin}/`;
  assert.deepEqual(await run('typeof mark', {}), ['', url, 'undefined']);
  assert.deepEqual(await run('globalThis.seen = (globalThis.seen ?? 0) + 1', {}), ['', url, 1]);
  // The extension's world keeps its globals, and another extension has a world of its own.
  assert.deepEqual(await run('globalThis.seen += 1', {}), ['', url, 2]);
  assert.deepEqual(await run('mark', { mainWorld: true }), ['', url, 'page']);
  assert.deepEqual(await run('location.protocol', { allFrames: true, matchAboutBlank: true }), [
    '', url, ['http:', 'about:'],
  ]);
  assert.deepEqual(await run('document.readyState', { runAt: 'document_idle' }), ['', url, 'complete']);
  const [error] = await run('throw new Error("no")', {});
  assert.match(error, /Error: no/);
  assert.match((await run('1', { frameId: 12345 }))[0], /No frame/);
  // Without a callback, nothing is waited for.
  assert.equal(page.executeScriptInTab('ext', 'document.title = "ran"', {}), true);
  await until(async () => (await run('document.title', {}))[2] === 'ran');
});

appTest('a privileged page asks for the tab id of its guests', async () => {
  const site = await countingSite('127.0.0.1');
  const { run } = await openPrivileged();
  const [tab] = await addWebviews(run, [`${site.origin}/a`]);
  const answers = await run(async (id) => {
    const ask = (value) =>
      new Promise((resolve) => {
        try {
          chrome.tabViewInternal.getTabID(value, (tabID) =>
            resolve([tabID, chrome.tabViewInternal.lastError?.message]),
          );
        } catch (error) {
          resolve(String(error));
        }
      });
    return [await ask(id), await ask(id + 1000), await ask('x'), chrome.tabViewInternal.lastError];
  }, tab.guestInstanceId);
  // What the page answers comes as JSON, where undefined is null.
  assert.deepEqual(answers, [
    [tab.getId(), null],
    [null, 'Could not find guest'],
    'TypeError: Invalid invocation: instanceId must be an integer',
    null,
  ]);
});

appTest('a guest clones its tab, history and all', async () => {
  const site = await countingSite('127.0.0.1');
  const { window, run } = await openPrivileged();
  const [tab] = await addWebviews(run, [`${site.origin}/a`]);
  tab.loadURL(`${site.origin}/b`);
  await once(tab, 'did-stop-loading');
  assert.throws(() => tab._clone(1), /Invalid argument `options`/);
  assert.throws(() => tab._clone({}), /`callback` is a required field/);

  const options = { active: false };
  const clone = await new Promise((resolve) => tab._clone(options, resolve));
  assert.deepEqual(options, { active: false, userGesture: true });
  // It copies the history as it is when an element shows it, and loads nothing before.
  tab.goBack();
  await once(tab, 'did-stop-loading');
  const loads = { ...site.loads };
  await showGuest(run, clone.guestInstanceId);
  await until(() => clone.controller().getEntryCount() === 2 && !clone.isLoading());
  assert.deepEqual(
    [clone.getURL(), clone.controller().getCurrentEntryIndex(), site.loads],
    [`${site.origin}/a`, 0, { ...loads, '/a': loads['/a'] + 1 }],
  );
  // A page that is no guest has no tab beside which to put one.
  assert.equal(await new Promise((resolve) => window.webContents._clone(resolve)), null);
});
