'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { defineApp, defineTask, runRuntime, scratch, test, writeFiles } = require('./support/harness');
const { evaluate, load, serve } = require('./support/pages');
const { openWindow } = require('./support/windows');

function logLifeCycle(app) {
  for (const name of ['will-finish-launching', 'ready', 'before-quit', 'will-quit', 'quit']) {
    app.on(name, (event, code) => console.log(name === 'quit' ? `quit ${code}` : name));
  }
}

const quitsAtThirdTry = defineApp(({ app }) => {
  console.log('script');
  process.on('loaded', () => console.log('loaded'));
  process.on('exit', (code) => console.log(`exit ${code}`));
  logLifeCycle(app);
  app.once('before-quit', (event) => event.preventDefault());
  app.once('will-quit', (event) => event.preventDefault());
  app.on('before-quit', () => app.quit());
  app.on('ready', () => {
    assert.ok(app.isReady());
    app.quit();
    setImmediate(() => {
      app.quit();
      setImmediate(app.quit);
    });
  });
});

test('starts in order, and a prevented quit starts over', async () => {
  const { code, lines } = await quitsAtThirdTry.run();
  assert.deepEqual(lines, [
    ...['script', 'loaded', 'will-finish-launching', 'ready'],
    ...['before-quit'],
    ...['before-quit', 'will-quit'],
    ...['before-quit', 'will-quit', 'quit 0', 'exit 0'],
  ]);
  assert.equal(code, 0);
});

const exitsFromTimer = defineApp(({ app }, delay) => {
  logLifeCycle(app);
  setTimeout(() => app.exit(7), delay);
});

test('exit from a timer skips the preventable steps, every time', async () => {
  const runTen = async () => {
    for (let delay = 0; delay < 200; delay += 20) {
      const { code, lines } = await exitsFromTimer.run({ input: delay });
      assert.deepEqual([code, ...lines], [7, 'will-finish-launching', 'ready', 'quit 7']);
    }
  };
  await Promise.all(Array.from({ length: 5 }, runTen));
});

const endsAbruptly = defineApp(({ app }, how) => {
  app.on('quit', () => console.log('quit'));
  const later = (action) => app.on('ready', () => setImmediate(action));
  ({
    early: () => app.exit(3),
    ready: () => app.on('ready', () => app.exit(5)),
    'node-ready': () => app.on('ready', () => process.exit(6)),
    node: () => later(() => process.exit(4)),
    thrown: () => app.on('ready', () => assert.fail('from a listener')),
    rejected: () => later(() => Promise.reject(new Error('from a promise'))),
    crash: () => later(process.crash),
  })[how]();
});

test('the abrupt ends', async () => {
  for (const [how, end, message] of [
    ['early', 3],
    ['ready', 5],
    ['node-ready', 6],
    ['node', 4],
    ['thrown', 1, /from a listener/],
    ['rejected', 1, /from a promise/],
    ['crash', 'SIGSEGV'],
  ]) {
    const { code, signal, stdout, stderr } = await endsAbruptly.run({ input: how });
    assert.deepEqual([how, signal ?? code, stdout], [how, end, '']);
    if (message) assert.match(stderr, message);
  }
});

const storesAndEnds = defineTask(async ({ app, dialog }, { origin, how }) => {
  const window = await openWindow({});
  await load(window.webContents, origin);
  console.log(await evaluate(window.webContents, '[document.cookie, localStorage.how].join()'));
  await evaluate(window.webContents, `document.cookie = 'how=${how}; max-age=999'; localStorage.how = '${how}'`);

  const exit = () => {
    try {
      process.exit(4);
    } finally {
      console.log('ran on');
    }
  };
  window.on('closed', () => console.log('closed'));
  await new Promise(() => {
    ({
      exit,
      thrown: () => setImmediate(() => assert.fail('uncaught')),
      'beneath-a-call': () => {
        app.on('browser-context-created', exit);
        openWindow({ webPreferences: { partition: 'new' } });
        console.log('ran on');
      },
      'beneath-a-dialog': () => {
        window.webContents.on('did-stop-loading', exit).reload();
        dialog.showErrorBox('Title', 'Text');
        console.log('ran on');
      },
    })[how]();
  });
});

test("Node's ends stop all scripts at once, yet keep cookies and storage", async () => {
  const [home, origin] = [scratch(), await serve({ '/': '' })];
  let stored = ',';
  for (const how of ['exit', 'thrown', 'beneath-a-call', 'beneath-a-dialog', 'exit']) {
    const { code, lines } = await (await storesAndEnds.start({ home, input: { origin, how } })).finished;
    assert.deepEqual([how, code, lines], [how, how === 'thrown' ? 1 : 4, [stored]]);
    stored = `how=${how},${how}`;
  }
});

test('a missing or broken application says so and ends with 1', async () => {
  for (const [root, message] of [
    ['/nowhere', /^Cannot load the application at \/nowhere: ENOENT.*\n$/],
    [writeFiles({ 'package.json': '{' }), /^Cannot load the application at .*package.json.*\n$/],
    [writeFiles({ 'package.json': '{"main": "gone"}' }), /^Cannot load .*Cannot find module.*\n$/],
    [writeFiles({ 'package.json': '{}', 'index.js': 'let let' }), /index.js:1[^]*SyntaxError/],
  ]) {
    const { code, stderr } = await runRuntime([`--source-root=${root}`]);
    assert.match(stderr, message);
    assert.equal(code, 1);
  }
});

test('without a display it says so', async () => {
  const { code, stderr } = await runRuntime([], { env: { DISPLAY: '' } });
  assert.match(stderr, /Cannot open the display/);
  assert.equal(code, 1);
});

const ARGUMENTS = ['a b', '', 'c"d', '---', '--type=relauncher', 'é\\'];

const relaunches = defineApp(({ app }) => {
  const marker = path.join(app.getPath('home'), 'pid');
  if (fs.existsSync(marker)) {
    let state = 'gone';
    try {
      state = fs.readFileSync(`/proc/${fs.readFileSync(marker)}/stat`, 'utf8').split(' ')[2];
    } catch {}
    console.log(JSON.stringify([['gone', 'Z'].includes(state), process.argv.slice(3)]));
    app.exit(0);
  }
  fs.writeFileSync(marker, String(process.pid));
  assert.ok(app.relaunch({ args: [process.argv[2], ...ARGUMENTS] }));
  // Long enough for a relauncher that does not wait to show it.
  setTimeout(app.quit, 1000);
});

test('relaunch passes its arguments unchanged, after this process has ended', async () => {
  const { lines } = await relaunches.run();
  assert.deepEqual(lines.map(JSON.parse), [[true, ARGUMENTS]]);
});

test('the relauncher refuses a command line that names nothing to start', async () => {
  for (const [args, message] of [
    [['---'], /unexpected arguments/],
    [['a', 'b'], /nothing to relaunch/],
    [['---', '/nowhere'], /failed to launch program/],
  ]) {
    const { code, stderr } = await runRuntime(['--type=relauncher', ...args]);
    assert.match(stderr, message);
    assert.equal(code, 1);
  }
});

const printsUserData = defineApp(({ app }) => {
  console.log(app.getPath('userData'));
  app.exit(0);
});

test('the user data directory: variable, then switch, then default', async () => {
  const home = fs.realpathSync(scratch());
  for (const [args, env, expected] of [
    [[], {}, '.config/halvek'],
    [[], { XDG_CONFIG_HOME: `${home}/xdg` }, 'xdg/halvek'],
    [['--user-data-dir=near'], {}, '.config/near'],
    [[`--user-data-dir=${home}/far/away/`], {}, 'far/away'],
    [['--user-data-dir=near'], { HALVEK_USER_DATA_DIR: `${home}/set` }, 'set'],
    [['--user-data-dir=/proc/impossible'], {}, '.config/halvek'],
  ]) {
    const { lines } = await printsUserData.run({ args, env, home });
    assert.deepEqual(lines, [path.join(home, expected)]);
    assert.equal(fs.statSync(lines[0]).mode & 0o777, 0o700);
    assert.ok(fs.existsSync(path.join(lines[0], 'Extensions')));
  }
});
