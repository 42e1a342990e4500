'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { appTest, defineApp, defineTask, outFolder, scratch, test } = require('./support/harness');
const { evaluate, load, serve } = require('./support/pages');
const { processTree, readProc } = require('./support/processes');

// The inode behind a descriptor, if that is a socket.
function socketAt(pid, fd) {
  try {
    return Number(/^socket:\[(\d+)\]$/.exec(fs.readlinkSync(`/proc/${pid}/fd/${fd}`))?.[1]);
  } catch {
    return NaN; // Closed in the meantime.
  }
}

const socketsOf = (pid) =>
  fs.readdirSync(`/proc/${pid}/fd`).map((fd) => socketAt(pid, fd)).filter(Boolean);

function listeningPorts() {
  const LISTENING = '0A';
  const ours = processTree(process.pid).flatMap(socketsOf);
  return ['tcp', 'tcp6']
    .flatMap((table) => readProc('self', `net/${table}`).trim().split('\n'))
    .map((line) => line.trim().split(/\s+/))
    .filter((fields) => fields[3] === LISTENING && ours.includes(Number(fields[9])))
    .map((fields) => parseInt(fields[1].split(':')[1], 16));
}

// Loads a document and answers the process that renders it.
async function render(page, url) {
  let pid;
  page.on('render-view-created', (event, id) => (pid = id));
  await load(page, url);
  return pid;
}

appTest(
  'listens on no port, whatever the environment says',
  { env: { QTWEBENGINE_REMOTE_DEBUGGING: '19222' } },
  async ({ webContents }) => {
    const origin = await serve({ '/': 'page' });
    await load(webContents.create({}), origin);
    assert.deepStrictEqual(listeningPorts(), [Number(new URL(origin).port)]);
  },
);

const inspectsRenderer = defineTask(async ({ webContents }) => {
  const pid = await render(webContents.create({}), 'data:text/html,page');
  const status = (id, name) => new RegExp(`^${name}:\\s+(.*)$`, 'm').exec(readProc(id, 'status'))[1];
  const added = (count) => count(pid) - count(process.pid);
  return {
    seccompFilters: added((id) => Number(status(id, 'Seccomp_filters'))),
    pidNamespaces: added((id) => status(id, 'NSpid').split(/\s+/).length),
  };
});

test('sandboxes renderers for a user other than root', async (t) => {
  if (process.env.ASAN_OPTIONS) {
    return t.skip("The engine caps a sandboxed renderer's data at 16 GB, far below the sanitizer's shadow.");
  }
  let options;
  if (process.getuid() === 0) {
    // The checkout may lie where nobody else can read it.
    const NOBODY = 65534;
    const home = scratch();
    const [out, tests] = [outFolder, __dirname].map((folder) => {
      const copy = path.join(home, path.basename(folder));
      fs.cpSync(folder, copy, { recursive: true, filter: (name) => !/trandle/.test(name) });
      return copy;
    });
    fs.chmodSync(path.dirname(home), 0o711);
    fs.chownSync(home, NOBODY, NOBODY);
    options = {
      uid: NOBODY,
      gid: NOBODY,
      home,
      cwd: home,
      executable: path.join(out, 'halvek'),
      testFolder: tests,
      env: { TMPDIR: home },
    };
  }
  const { seccompFilters, pidNamespaces } = await inspectsRenderer.run(options);
  assert.ok(seccompFilters > 0 && pidNamespaces > 0);
});

const reportsSwitches = defineApp(({ app, webContents }) => {
  app.commandLine.appendSwitch('host-resolver-rules', 'MAP first.test 127.0.0.1');
  app.disableHardwareAcceleration();
  app.once('ready', async () => {
    const origin = await serve({ '/': '<title>mapped</title>' });
    const page = webContents.create({});
    await load(page, origin.replace('127.0.0.1', 'first.test'));
    console.log(page.getTitle(), await evaluate(page, 'typeof gc'));
    console.log(Object.keys(process.env).filter((name) => name.startsWith('QTWEBENGINE')).length);
    app.quit();
  });
});

test('takes switches from the command line and the application, and starts quietly', async () => {
  const { code, lines, stderr } = await reportsSwitches.run({ args: ['--js-flags=--expose-gc'] });
  assert.deepStrictEqual([code, lines, stderr], [0, ['mapped function', '0'], '']);
});

const appendsNul = defineApp(({ app, protocol, webContents }) => {
  for (const append of [
    () => app.commandLine.appendSwitch('lang', 'en\0x'),
    () => protocol.registerStandardSchemes(['site', 'a\0b']),
    () => app.commandLine.appendSwitch('a\0b'),
    () => app.commandLine.appendArgument('x\0y'),
  ]) {
    assert.throws(append, { name: 'TypeError', message: /cannot contain a NUL character$/ });
  }
  app.once('ready', async () => {
    // Only a frame of another process goes on while its cross-site child spins.
    const origin = await serve({
      '/': ({ headers }, response) =>
        response.end(`<script>spun = new Promise((resolve) => (onmessage = resolve))</script>
          <iframe src="//${headers.host.replace('127.0.0.1', 'localhost')}/spin"></iframe>`),
      '/spin': `<script>onload = () => setTimeout(() => {
          parent.postMessage(1, '*');
          setTimeout(() => { for (;;); });
        })</script>`,
    });
    const page = webContents.create({});
    await load(page, origin);
    const later = 'new Promise((resolve) => setTimeout(resolve))';
    console.log(await evaluate(page, `spun.then(() => ${later}).then(() => 'isolated')`));
    app.exit(0);
  });
});

test('refuses a NUL in a switch, and starts the engine with all the others', async () => {
  const { code, lines } = await appendsNul.run();
  assert.deepStrictEqual([code, lines], [0, ['isolated']]);
});

const breaksChannel = defineApp(({ app, webContents }) => {
  const before = socketsOf(process.pid);
  app.once('ready', async () => {
    await load(webContents.create({}), 'about:blank');
    // The channel is the first local socket that the engine's start makes.
    const local = readProc('self', 'net/unix');
    const fd = Math.min(
      ...fs.readdirSync('/proc/self/fd').filter((fd) => {
        const inode = socketAt(process.pid, fd);
        return inode && !before.includes(inode) && local.includes(` ${inode}\n`);
      }),
    );
    const closingFrame = Buffer.from([0x88, 0x80, 0, 0, 0, 0]);
    fs.writeSync(fd, closingFrame);
  });
});

test('stops rather than let requests pass unchecked when its channel breaks', async () => {
  const { code, stderr } = await breaksChannel.run();
  assert.equal(code, 1);
  assert.match(stderr, /The connection to the browser engine was lost/);
});

const quitsWhileBusy = defineApp(({ app, webContents }) => {
  app.once('ready', async () => {
    const origin = await serve({
      '/loading': () => app.quit(),
      '/spinning': '<script>onload = () => setTimeout(() => { for (;;); })</script>',
    });
    await load(webContents.create({ partition: 'memory' }), `${origin}/spinning`);
    webContents.create({}).loadURL(`${origin}/loading`);
    app.on('will-quit', () => webContents.create({}).loadURL(origin));
  });
});

test('ends in good order whatever its pages are doing', async () => {
  const { code, stderr } = await quitsWhileBusy.run();
  assert.deepStrictEqual([code, stderr], [0, '']);
});
