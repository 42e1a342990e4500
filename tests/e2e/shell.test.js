'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { appTest, scratch, writeFiles } = require('./support/harness');
const { until } = require('./support/x11');

// A program that notes its folder and its arguments, and fails for those that start with "unknown".
// It needs its output streams.
function writeRecorder(name) {
  const script = '#!/bin/sh\necho && echo >&2 || exit\nprintf "%s\\n" "$PWD" "$@" >"$0.new"\nmv "$0.new" "$0.log"\n';
  const program = path.join(scratch(), name);
  fs.writeFileSync(program, `${script}case $1 in unknown*) exit 3; esac\n`, { mode: 0o755 });
  const log = `${program}.log`;
  async function takeCall() {
    await until(() => fs.existsSync(log));
    const lines = fs.readFileSync(log, 'utf8').split('\n').slice(0, -1);
    fs.rmSync(log);
    return lines;
  }
  return { program, log, takeCall };
}

appTest('the desktop gets one argument, and never an option', async ({ shell }) => {
  const opener = writeRecorder('xdg-open');
  process.env.PATH = `${path.dirname(opener.program)}:${process.env.PATH}`;
  const folder = writeFiles({ '--help': '' });
  const file = path.join(folder, '--help');
  process.chdir(folder);

  const url = 'https://example.test/?a=" $(touch x) `id`; b';
  const cases = [
    [() => shell.openExternal(url, { activate: false }), [folder, url]],
    [() => shell.openItem('--help'), [folder, file]],
    // With no file manager on the bus, the folder is opened.
    [() => shell.showItemInFolder(file), [path.dirname(folder), folder]],
    [() => shell.showItemInFolder('missing'), [path.dirname(folder), folder]],
  ];
  for (const [call, expected] of cases) {
    assert.equal(call(), true);
    assert.deepEqual(await opener.takeCall(), expected);
  }

  for (const refused of ['--manual', '', 'a:b\0c']) assert.equal(shell.openExternal(refused), false);
  assert.equal(shell.openItem('missing'), false);
  assert.equal(shell.showItemInFolder('/no/such/folder'), false);
  assert.ok(!fs.existsSync(opener.log));
  // A refusal that takes too long passes for success, which a loaded machine can bring about.
  await until(() => !shell.openExternal('unknown:scheme'));
});

appTest('the trash keeps what it takes, and what it refuses stays', async ({ shell }) => {
  const home = os.homedir();
  const trash = path.join(home, '.local/share/Trash');
  fs.mkdirSync(path.join(home, 'a folder'));
  fs.writeFileSync(path.join(home, 'kept'), 'contents');
  fs.symlinkSync(path.join(home, 'kept'), path.join(home, 'link'));

  assert.equal(shell.moveItemToTrash(path.join(home, 'a folder/')), true);
  assert.equal(shell.moveItemToTrash(path.join(home, 'link')), true);
  assert.deepEqual(fs.readdirSync(path.join(trash, 'files')), ['a folder', 'link']);
  const info = fs.readFileSync(path.join(trash, 'info/a folder.trashinfo'), 'utf8');
  assert.equal(decodeURI(/^Path=(.*)$/m.exec(info)[1]), path.join(home, 'a folder'));

  for (const item of ['', path.join(home, 'missing')]) assert.equal(shell.moveItemToTrash(item), false);
  fs.rmSync(trash, { recursive: true });
  fs.writeFileSync(trash, 'in the way');
  assert.equal(shell.moveItemToTrash(path.join(home, 'kept')), false);
  assert.equal(fs.readFileSync(path.join(home, 'kept'), 'utf8'), 'contents');
});

appTest('shortcuts are desktop entries that the desktop can start', async ({ shell }) => {
  const target = writeRecorder('an "odd" $name\\');
  const link = path.join(scratch(), 'Link.desktop');
  const options = {
    target: target.program,
    cwd: scratch(),
    args: '--zoom=100%u "two words"',
    description: 'Two\nExec=lines',
    icon: '/icons/app.png',
    iconIndex: 2,
    appUserModelId: 'org.example.App',
  };
  for (const operation of ['update', 'replace']) {
    assert.equal(shell.writeShortcutLink(link, operation, options), false);
  }
  assert.throws(() => shell.readShortcutLink(link), { message: 'Failed to read shortcut link' });
  assert.throws(() => shell.writeShortcutLink(link, 'bogus', options), TypeError);
  assert.equal(shell.writeShortcutLink(link, { description: 'no target' }), false);

  assert.equal(shell.writeShortcutLink(link, options), true);
  assert.deepEqual(shell.readShortcutLink(link), options);
  execFileSync('gio', ['launch', link]);
  assert.deepEqual(await target.takeCall(), [options.cwd, '--zoom=100%u', 'two words']);

  shell.writeShortcutLink(link, 'update', { description: 'new', icon: '/no/index.png' });
  assert.deepEqual(shell.readShortcutLink(link), { ...options, description: 'new' });
  shell.writeShortcutLink(link, 'replace', { target: '/50%' });
  assert.deepEqual(Object.values(shell.readShortcutLink(link)), ['/50%', '', options.args, '', '', 0, '']);
});
