'use strict';

const assert = require('assert');
const { once } = require('events');
const fs = require('fs');
const net = require('net');
const path = require('path');
const { getDisplay } = require('./support/display');
const { defineApp, scratch, test } = require('./support/harness');
const { run, until } = require('./support/x11');

const print = (value) => console.log(`> ${JSON.stringify(value)}`);

// Holds the lock, prints what it hears, and does what its input says.
const holder = defineApp(({ app }) => {
  app.on('window-all-closed', () => {});
  print({ single: app.makeSingleInstance((argv, cwd) => print({ argv, cwd })) });
  print({ again: app.makeSingleInstance(() => print({ wrongCallback: true })) });
  app.on('ready', () => {
    const registered = app.setAsDefaultProtocolClient('halvek-test');
    print({ registered, isDefault: app.isDefaultProtocolClient('halvek-test') });
    print({ userData: app.getPath('userData') });
    process.stdin.setEncoding('utf8').on('data', (line) => {
      if (line.startsWith('release')) app.releaseSingleInstance();
      if (line.startsWith('quit')) app.quit();
      print({ done: line.trim() });
    });
  });
});

// Notes into a file, as the desktop starts it without a terminal.
const newcomer = defineApp(({ app }, { log }) => {
  const note = (value) => fs.appendFileSync(log, `${JSON.stringify(value)}\n`);
  process.on('exit', () => note('exit'));
  app.on('ready', () => {
    note('ready');
    app.quit();
  });
  const lost = app.makeSingleInstance(() => note('wrongCallback'));
  note({ lost });
  if (lost) app.quit();
});

const heard = (child) =>
  child.output.stdout
    .split('\n')
    .filter((line) => line.startsWith('> '))
    .map((line) => JSON.parse(line.slice(2)));
const untilHeard = (child, key) =>
  until(() => heard(child).find((value) => key in value) ?? (child.exitCode !== null && {}));

const notes = (log) => fs.readFileSync(log, 'utf8').split('\n').slice(0, -1).map(JSON.parse);
const untilEnded = (log) => until(() => fs.existsSync(log) && notes(log).includes('exit'));

// Names, sizes and times of everything in a folder.
function snapshot(folder) {
  return fs.readdirSync(folder, { recursive: true }).flatMap((name) => {
    const status = fs.lstatSync(path.join(folder, name), { throwIfNoEntry: false });
    return status ? [[name, status.size, status.mtimeMs]] : [];
  });
}

// The first instance writes its profile's files as it starts, and then leaves them alone.
async function settledSnapshot(folder) {
  for (let last = snapshot(folder); ; ) {
    await new Promise((resolve) => setTimeout(resolve, 300));
    const now = snapshot(folder);
    if (JSON.stringify(now) === JSON.stringify(last)) return now;
    last = now;
  }
}

test('a second instance hands its command line to the first, which a link starts', async () => {
  const home = scratch();
  const desktopEnv = async (extra) => ({
    PATH: process.env.PATH,
    HOME: home,
    XDG_RUNTIME_DIR: home,
    DISPLAY: await getDisplay(),
    DBUS_SESSION_BUS_ADDRESS: 'disabled:',
    LANG: 'C.UTF-8',
    ...extra,
  });
  const first = await holder.start({ home });
  assert.deepEqual(await untilHeard(first, 'registered'), { registered: true, isDefault: true });
  assert.deepEqual(heard(first).slice(0, 2), [{ single: false }, { again: false }]);
  const { userData } = await untilHeard(first, 'userData');
  const before = await settledSnapshot(userData);

  // Neither a sender that never ends nor one that sends nonsense keeps the next one out.
  const socket = fs.readFileSync(path.join(userData, 'SingletonLock'), 'utf8').trim();
  const silent = net.connect(socket);
  const wrong = net.connect(socket, () => wrong.end('no terminator'));
  const answer = once(wrong.setEncoding('utf8'), 'data').then(([text]) => text);
  await once(wrong, 'close');
  assert.equal(await Promise.race([answer, 'none']), 'none');

  const env = await desktopEnv();
  const query = ['query', 'default', 'x-scheme-handler/halvek-test'];
  assert.equal((await run('xdg-mime', query, { env })).trim(), 'lumeth.app.test.desktop');

  // The desktop starts the second instance from the entry, somewhere else.
  const log = path.join(scratch(), 'log');
  const folder = scratch();
  const task = JSON.stringify({ file: __filename, index: 1, input: { log } });
  await run('gio', ['open', 'halvek-test://x'], {
    cwd: folder,
    env: await desktopEnv({ HALVEK_TEST: task, TMPDIR: scratch() }),
  });
  await untilEnded(log);
  assert.deepEqual(notes(log), [{ lost: true }, 'exit']);
  const { argv, cwd } = await untilHeard(first, 'argv');
  assert.equal(cwd, folder);
  assert.equal(argv.at(-1), 'halvek-test://x');
  assert.ok(argv[0].endsWith('/out/halvek'), argv[0]);
  assert.ok(argv.includes(`--source-root=${path.join(__dirname, 'support/app')}`), argv);
  assert.deepEqual(snapshot(userData), before);
  silent.destroy();

  first.stdin.write('release\n');
  await until(() => heard(first).some((value) => value.done === 'release'));
  const second = path.join(scratch(), 'log');
  const { code } = await newcomer.run({ home, input: { log: second } });
  assert.equal(code, 0);
  assert.deepEqual(notes(second), [{ lost: false }, 'ready', 'exit']);

  first.stdin.write('quit\n');
  assert.equal((await first.finished).code, 0);
  assert.equal(heard(first).filter((value) => 'argv' in value || 'wrongCallback' in value).length, 1);
});
