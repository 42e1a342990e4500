'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const { once } = require('events');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { promisify } = require('util');
const { appTest, defineApp, defineTask, scratch, test, writeFiles } = require('./support/harness');

const delay = promisify(setTimeout);

appTest('process has the members of the runtime', () => {
  assert.equal(process.type, 'browser');
  assert.equal(process.resourcesPath, path.join(path.dirname(process.execPath), 'resources'));
  assert.deepEqual([process.versions.Halvek, process.versions.chrome], ['4.4.9', '60.0.3112.101']);
  const rss = process.memoryUsage.rss() / 1024;
  assert.ok(Math.abs(process.getProcessMemoryInfo().workingSetSize - rss) < rss / 2);
  assert.equal(process.getSystemMemoryInfo().total, require('os').totalmem() / 1024);
});

appTest('ticks, promises and immediates keep their order', async () => {
  const order = [];
  await new Promise((done) =>
    setTimeout(() => {
      setImmediate(() => done(order.push('immediate')));
      Promise.resolve().then(() => order.push('promise'));
      process.nextTick(() => order.push('tick'));
    }),
  );
  assert.deepEqual(order, ['tick', 'promise', 'immediate']);
});

appTest('serves and fetches HTTP', async () => {
  const server = http.createServer((request, response) => response.end('pong'));
  await once(server.listen(0, '127.0.0.1'), 'listening');
  assert.equal(await (await fetch(`http://127.0.0.1:${server.address().port}`)).text(), 'pong');
});

appTest('a descriptor opened at the very end of a pass is watched', async () => {
  await new Promise(setImmediate);
  assert.deepEqual(await once(childProcess.spawn('cat', ['/dev/null']).stdout.resume(), 'end'), []);
});

appTest('children inherit the standard streams only', async () => {
  const { stdout } = await promisify(childProcess.execFile)('ls', ['/proc/self/fd']);
  assert.equal(stdout, '0\n1\n2\n3\n'); // The fourth is the folder being listed.
});

appTest('fork runs a module as plain Node, which can read archives', async () => {
  const folder = writeFiles({
    'child.js': `process.once('message', (file) => {
      process.send([process.argv[2], typeof gc, require('fs').existsSync(file)]);
      process.exitCode = 3;
    });`,
  });
  // By a path from its working folder, as Node takes it.
  const child = childProcess.fork('child.js', ['--type=x'], { cwd: folder, execArgv: ['--expose-gc'] });
  child.send(process.argv[1]);
  const [[answer], [code]] = await Promise.all([once(child, 'message'), once(child, 'exit')]);
  assert.deepEqual([answer, code], [['--type=x', 'function', true], 3]);
});

appTest('an idle process sleeps', async () => {
  const switches = () => /^voluntary\D*(\d+)/m.exec(fs.readFileSync('/proc/self/status'))[1];
  // Start-up has to die down first, however long the machine takes over it.
  for (let wakeUps = Infinity; wakeUps > 5; ) {
    const [before, cpu] = [switches(), process.cpuUsage()];
    await delay(500);
    wakeUps = process.cpuUsage(cpu).user > 50_000 ? Infinity : switches() - before;
  }
});

// By the time a worker has come and gone, Node's loop waits for nothing at all.
const setsTimerWhenIdle = defineApp(({ app }) => {
  app.on('ready', () => setImmediate(() => app.startWorker('missing')));
  app.on('worker-stop', () => setTimeout(() => app.exit(5), 50));
});

test('a timer set from a native event fires', async () => {
  assert.equal((await setsTimerWhenIdle.run()).code, 5);
});

const inspected = defineApp(({ app }) => {
  console.log(require('inspector').url());
  app.exit(0);
});

test('the debug switch starts the inspector', async () => {
  assert.deepEqual((await inspected.run()).lines, ['undefined']);
  assert.match((await inspected.run({ args: ['--debug=0'] })).stdout, /^ws:\/\/127.0.0.1:/);
});

const compressor = defineTask(() => typeof require('zlib').gzipSync);

test('what Node compiled of its own scripts is kept for the next start', async () => {
  const home = scratch();
  const start = async () => {
    const traced = await compressor.start({ home, env: { HALVEK_STARTUP_TRACE: '1' } });
    const { code, stderr } = await traced.finished;
    assert.equal(code, 0, stderr);
    return /^startup code-cache /m.test(stderr);
  };
  const folder = path.join(home, '.cache/halvek/Script Cache');
  assert.equal(await start(), false);
  const [name, ...others] = fs.readdirSync(folder);
  assert.deepEqual(others, []);
  const written = fs.statSync(path.join(folder, name)).mtimeMs;
  // A start that found all it compiled in the file leaves the file as it was.
  assert.equal(await start(), true);
  assert.equal(fs.statSync(path.join(folder, name)).mtimeMs, written);
  // A file that was cut short is refused, and written anew.
  fs.truncateSync(path.join(folder, name), fs.statSync(path.join(folder, name)).size - 1);
  assert.equal(await start(), false);
  assert.equal(await start(), true);
});
