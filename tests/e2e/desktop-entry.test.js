'use strict';

const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { appTest, defineApp, scratch } = require('./support/harness');
const { run, until } = require('./support/x11');

// Notes its command line and ends, for the desktop's launchers to start.
defineApp(({ app }, { log }) => {
  fs.writeFileSync(log, JSON.stringify(process.argv));
  app.exit(0);
});

// The desktop's own reader of entries, and one of recently used files.
const READER = `
import json, sys, gi
gi.require_version('Gio', '2.0')
from gi.repository import Gio, GLib
what, path = sys.argv[1:3]
if what == 'recent':
    # This GLib's introspection gives GLib.BookmarkFile no constructor, so the file is read as XBEL.
    import os, xml.etree.ElementTree as tree
    names = '{http://www.freedesktop.org/standards/desktop-bookmarks}'
    root = tree.parse(path).getroot() if os.path.exists(path) else []
    print(json.dumps({
        bookmark.get('href'): [app.get('name') for app in bookmark.iter(names + 'application')]
        for bookmark in root.iter('bookmark')}))
else:
    info = Gio.DesktopAppInfo.new_from_filename(path)
    actions = info.list_actions()
    if what == 'actions':
        print(json.dumps([info.get_action_name(action) for action in actions]))
    else:
        info.launch_action(actions[int(sys.argv[3])], None)
        print('null')
`;
const read = async (...args) =>
  JSON.parse(await run('/usr/bin/python3', ['-c', READER, ...args], { env: process.env }));

const ENTRY = path.join(os.homedir(), '.local/share/applications/lumeth.app.test.desktop');
const APP_FOLDER = path.join(__dirname, 'support/app');

// What the first app of this file notes when `start` runs it.
async function startedWith(start) {
  const log = path.join(scratch(), 'argv');
  const task = JSON.stringify({ file: __filename, index: 0, input: { log } });
  const saved = process.env.HALVEK_TEST;
  process.env.HALVEK_TEST = task;
  try {
    await start();
  } finally {
    process.env.HALVEK_TEST = saved;
  }
  await until(() => fs.existsSync(log) && fs.statSync(log).size);
  return JSON.parse(fs.readFileSync(log, 'utf8'));
}

appTest('the desktop starts the application at login, runs its tasks and lists its files', async ({
  app,
}) => {
  const autostart = path.join(os.homedir(), '.config/autostart/lumeth.app.test.desktop');
  assert.equal(app.getLoginItemSettings().openAtLogin, false);
  app.setLoginItemSettings({ openAtLogin: true, openAsHidden: true });
  assert.deepEqual(app.getLoginItemSettings(), {
    openAtLogin: true,
    openAsHidden: false,
    restoreState: false,
    wasOpenedAtLogin: false,
    wasOpenedAsHidden: false,
  });
  const argv = await startedWith(() => run('gio', ['launch', autostart], { env: process.env }));
  assert.ok(argv.includes(`--source-root=${APP_FOLDER}`), argv);
  app.setLoginItemSettings({ openAtLogin: 'yes' });
  assert.equal(app.getLoginItemSettings().openAtLogin, false);
  assert.ok(!fs.existsSync(autostart));
  assert.throws(() => app.setLoginItemSettings(true), TypeError);

  const recorder = path.join(scratch(), 'record $x');
  fs.writeFileSync(recorder, '#!/bin/sh\nprintf "%s\\n" "$@" >"$0.new"\nmv "$0.new" "$0.log"\n', {
    mode: 0o755,
  });
  const tasks = [
    { program: recorder, arguments: `"a b" 'c$d' %u \`id\``, title: 'Record' },
    { program: recorder, title: 'Plain', iconPath: '/no/icon.png', iconIndex: 0 },
  ];
  assert.equal(app.setUserTasks(tasks), true);
  assert.deepEqual(await read('actions', ENTRY), ['Record', 'Plain']);
  await read('launch', ENTRY, 0);
  await until(() => fs.existsSync(`${recorder}.log`));
  assert.equal(fs.readFileSync(`${recorder}.log`, 'utf8'), 'a b\nc$d\n%u\n`id`\n');

  assert.throws(() => app.setUserTasks([{ title: 'No program' }]), TypeError);
  assert.throws(() => app.setUserTasks([{ ...tasks[0], iconPath: '/icon.png' }]), TypeError);
  // What cannot be written fails, and the tasks that can are kept.
  assert.equal(app.setUserTasks([tasks[1], { ...tasks[0], arguments: '"open' }]), false);
  assert.deepEqual(await read('actions', ENTRY), ['Plain']);
  assert.equal(app.setUserTasks([]), true);
  assert.deepEqual(await read('actions', ENTRY), []);

  const recent = path.join(os.homedir(), '.local/share/recently-used.xbel');
  const file = path.join(scratch(), 'a file.txt');
  fs.writeFileSync(file, 'text');
  app.addRecentDocument(file);
  app.addRecentDocument('/no/such/file');
  assert.deepEqual(await read('recent', recent), {
    [`file://${file.replace(' ', '%20')}`]: ['test'],
  });
  app.clearRecentDocuments();
  assert.deepEqual(await read('recent', recent), {});
});

appTest("a jump list's tasks start the application with their arguments", async ({ app }) => {
  const again = {
    type: 'task',
    program: app.getPath('exe'),
    args: `--source-root=${APP_FOLDER} --flag="x y"`,
    title: 'Again',
  };
  const categories = [{ type: 'tasks', items: [again] }, { type: 'recent' }];
  assert.equal(app.setJumpList(categories), 'ok');
  assert.deepEqual(await read('actions', ENTRY), ['Again']);
  const argv = await startedWith(() => read('launch', ENTRY, 0));
  assert.ok(argv.includes('--flag=x y'), argv);

  assert.equal(app.setJumpList(null), 'ok');
  assert.deepEqual(await read('actions', ENTRY), []);

  for (const wrong of [5, {}, [{ name: '', items: [] }], [{ items: [{ type: 'task' }] }], [{}]]) {
    assert.throws(() => app.setJumpList(wrong), /^Error: Argument must be null or an array of categories$/);
  }
  // The desktop has no categories of the application's own, and no separators: what is left is
  // written all the same.
  const separated = [
    { type: 'recent' },
    { name: 'Mine', items: [{ type: 'separator' }] },
    { name: 'Other', items: [again] },
    { items: [again, { type: 'separator' }] },
  ];
  assert.equal(app.setJumpList(separated), 'invalidSeparatorError');
  assert.deepEqual(await read('actions', ENTRY), ['Again']);
  assert.equal(app.setJumpList([{ type: 'frequent' }, { items: [again] }]), 'error');
  assert.deepEqual(app.getJumpListSettings(), { minItems: 10, removedItems: [] });
});
