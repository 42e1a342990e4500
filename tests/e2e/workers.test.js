'use strict';

const assert = require('assert/strict');
const { on } = require('events');
const fs = require('fs');
const path = require('path');
const { pack } = require('./support/archives');
const { defineApp, defineTask, test, writeFiles } = require('./support/harness');

const modules = {
  'echo.js': 'onmessage = (message) => postMessage(message) // and no line break',
  // Answers what its message, a script, evaluates to or throws.
  'evaluate.js': `onmessage = async (script) => {
    try { postMessage(await eval(script)); } catch (error) { postMessage({ thrown: error.message ?? error }); }
  };`,
  'top.js': 'postMessage([this === self, requireNative("path").require("echo")]); close(); postMessage("last")',
  'run.js': 'onmessage = (script) => eval(script)',
  'spin.js': 'for (;;);',
  'broken.js': 'this is no script',
  'path.js': 'module.exports = requireNative("path")',
  'native.js': 'const path = require("path"); onmessage = (script) => postMessage(eval(script))',
  "it's/index.js": 'exports.early = 1; exports.cycle = require("./lib/back").early',
  "it's/lib/back.js": 'module.exports = { early: require("../index.js").early }',
  'twice/twice.js': 'module.exports = "twice"',
  'first/index.js': 'module.exports = "earlier root"',
  'app/first.js': 'module.exports = "later root"',
  'node_modules/dependency.js': 'module.exports = "dependency"',
  'throws.js': 'throw new Error("from a module")',
};

// An application made of those modules, whose main script is the harness's.
function sourceRoot(form = (folder) => folder) {
  const main = `require(${JSON.stringify(path.join(__dirname, 'support/app'))})`;
  return { args: [`--source-root=${form(writeFiles({ ...modules, 'package.json': '{}', 'index.js': main }))}`] };
}

function workerTest(name, body) {
  const task = defineTask(({ app }) => body(app));
  test(name, () => task.run(sourceRoot()));
}

// Answers the worker's events, up to "worker-stop", each as [name, ...arguments].
function eventsOf(app, id) {
  const events = [];
  return new Promise((resolve) => {
    for (const name of ['start', 'post-message', 'onerror', 'stop']) {
      app.on(`worker-${name}`, (event, from, ...args) => {
        if (from === id && events.push([name, ...args]) && name === 'stop') resolve(events);
      });
    }
  });
}

// Starts a worker, posts the messages, and answers as many replies.
async function converse(app, moduleName, messages) {
  const id = app.startWorker(moduleName);
  for (const message of messages) app.postMessage(id, message);
  const replies = [];
  for await (const [, from, reply] of on(app, 'worker-post-message')) {
    if (from === id && replies.push(reply) === messages.length) return replies;
  }
}

async function assertEvaluations(app, moduleName, cases) {
  const replies = await converse(app, moduleName, Object.keys(cases));
  assert.deepEqual(Object.fromEntries(Object.keys(cases).map((script, i) => [script, replies[i]])), cases);
}

const loadsModules = defineTask(({ app }) => assertEvaluations(app, 'evaluate', {
  [`require("it's")`]: { early: 1, cycle: 1 },
  [`require("./it's") === require("it's/lib/../index")`]: true,
  'require("twice")': 'twice',
  'require("first")': 'earlier root',
  'require(" node_modules \\\\ dependency ")': 'dependency',
  'require("dependency")': 'dependency',
  'require("throws")': { thrown: 'from a module' },
  'require("../twice")': { thrown: 'No source for require(../twice)' },
  'require("fs")': { thrown: 'No source for require(fs)' },
  'requireNative("path")': { thrown: 'Natives disabled for requireNative(path)' },
}));

test('a worker loads modules from a folder', () => loadsModules.run(sourceRoot()));
test('a worker loads modules from an archive', () => loadsModules.run(sourceRoot(pack)));

workerTest('a worker has its own globals, and nothing of Node', async (app) => {
  await converse(app, 'evaluate', ['self.mark = 1']);
  await assertEvaluations(app, 'evaluate', {
    'process = 0; [process, location, navigator]': [{ type: 'worker' }, { pathname: 'evaluate' }, {}],
    '[self.mark, self.Buffer, self.global, self.setImmediate].filter(Boolean)': [],
    'quarn.url.new("http://h/a").resolve("b").spec()': 'http://h/b',
    'quarn.shared_memory.create([1]).memory()': [1],
    'postMessage()': { thrown: '`message` is a required field' },
    'postMessage(1, [])': { thrown: '`transferList` is not supported yet' },
    'postMessage(() => {})': { thrown: '`postMessage` could not serialize message' },
  });
  for (const script of [
    `new Promise((done) => quarn.file.writeImportant("${process.env.TMPDIR}/a", "a", done))`,
    'WebAssembly.compile(Uint8Array.of(0, 97, 115, 109, 1, 0, 0, 0)).then(Boolean)',
  ]) await assertEvaluations(app, 'evaluate', { [script]: true });
});

workerTest('the native handler "path" joins and splits', (app) => assertEvaluations(app, 'native', {
  '[[".", "x"], ["a//", "b"], ["", "b"], ["/", "b"]].map((pair) => path.append(...pair))': ['x', 'a/b', 'b', '/b'],
  '["x", "/a/b/", "/a", "/"].map((name) => path.dirname(name))': ['.', '/a', '/', '/'],
  'try { path.append("a", 1) } catch (error) { error }': "Invalid arguments to 'append'",
}));

workerTest('messages are copied whole, and 10,000 arrive in order', async (app) => {
  const messages = [new Map([[1, new Set(['a'])]]), Float64Array.of(1.5), undefined, ...Array(10_000).keys()];
  assert.deepEqual(await converse(app, 'echo', messages), messages);
});

workerTest('a message and a stop right after the start are not lost', async (app) => {
  const id = app.startWorker('echo', 'a-long-thread-name');
  assert.equal(fs.readFileSync(`/proc/self/task/${id}/comm`, 'utf8'), 'a-long-thread-n\n');
  app.postMessage(id, 5);
  app.stopWorker(id);
  app.stopWorker(id);
  assert.deepEqual(await eventsOf(app, id), [['start'], ['post-message', 5], ['stop']]);

  app.stopWorker(id);
  app.postMessage(id, 5);
  assert.throws(() => app.postMessage(id, () => {}), { message: 'Eror serializing message' });
  assert.throws(() => app.stopWorker('1'), { message: '`workerId` is a required field' });
  assert.throws(() => app.startWorker(1), { message: '`module_name` is a required field' });
});

workerTest('a worker ends by close(), or for want of its module', async (app) => {
  assert.deepEqual(await eventsOf(app, app.startWorker('top')),
    [['post-message', [true, true]], ['post-message', 'last'], ['start'], ['stop']]);
  assert.deepEqual(await eventsOf(app, app.startWorker('nope')),
    [['onerror', 'No source for require(nope)'], ['start'], ['stop']]);
});

workerTest('reported and uncaught errors reach the owner', async (app) => {
  const id = app.startWorker('run');
  for (const script of [
    'onerror({ message: "boom", stack: "here" })',
    'onerror({ get message() { throw 1 } })',
    'throw { message: "uncaught", stack: "there" }',
    'close()',
  ]) app.postMessage(id, script);
  assert.deepEqual((await eventsOf(app, id)).slice(1, -1), [
    ['onerror', 'boom', 'here'],
    ['onerror', 'Error message not available', '<stack trace unavailable>'],
    ['onerror', 'uncaught', 'there'],
  ]);

  const broken = app.startWorker('broken');
  app.stopWorker(broken);
  assert.match((await eventsOf(app, broken))[0][2], /^SyntaxError/);
});

workerTest('a worker that never returns can be stopped', async (app) => {
  const ids = [app.startWorker('spin')];
  for (const script of [
    'for (;;) try { postMessage(0) } catch {}',
    'for (;;) try { quarn.url.new("http://h/").spec(); quarn.shared_memory.create(0) } catch {}',
    '(async () => { for (;;) await 0 })()',
    'Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0)',
  ]) {
    ids.push(app.startWorker('run'));
    app.postMessage(ids.at(-1), script);
  }
  for (const id of ids) app.stopWorker(id);
  await Promise.all(ids.map((id) => eventsOf(app, id)));
});

// Each in a worker of its own, one after the other; then a worker still answers.
const exhaustsMemory = defineTask(async ({ app }, scripts) => {
  const ends = {};
  for (const script of scripts) {
    const id = app.startWorker('run');
    app.postMessage(id, script);
    ends[script] = await eventsOf(app, id);
  }
  return { ends, echo: await converse(app, 'echo', ['still here']) };
});

test('a worker that runs out of memory ends alone, however it fills it', async () => {
  const scripts = [
    'for (const kept = []; ; ) kept.push(Array(1000).fill(0))',
    // One builtin call, which never looks for termination.
    'new Array(1e9).fill(0)',
    // Memory outside the heap.
    'for (const kept = []; ; ) kept.push(new Float64Array(1 << 20))',
    'for (const kept = []; ; ) try { kept.push(new ArrayBuffer(1 << 24)) } catch {}',
  ];
  const args = [...sourceRoot().args, '--js-flags=--max-old-space-size=256'];
  const end = [['start'], ['onerror', 'The worker ran out of memory'], ['stop']];
  assert.deepEqual(await exhaustsMemory.run({ args, input: scripts }), {
    ends: Object.fromEntries(scripts.map((script) => [script, end])),
    echo: ['still here'],
  });
});

const quitsWithBusyWorkers = defineApp(({ app }) => {
  app.startWorker('spin');
  app.postMessage(app.startWorker('run'), 'for (;;) postMessage(0)');
  app.once('worker-post-message', () => app.quit());
});

test('busy workers do not hold up the exit', async () => {
  assert.equal((await quitsWithBusyWorkers.run(sourceRoot())).code, 0);
});

workerTest('200 workers leave no thread and no descriptor behind', async (app) => {
  // The engine opens and closes descriptors of other kinds at will.
  const read = (file, how) => { try { return how(file); } catch { return ''; } };
  const count = (folder, pattern, how) =>
    fs.readdirSync(folder).filter((name) => pattern.test(read(`${folder}/${name}`, how))).length;
  const threads = () => count('/proc/self/task', /echo_worker/, (task) => fs.readFileSync(`${task}/comm`));
  const descriptors = () => count('/proc/self/fd', /anon_inode|pipe/, fs.readlinkSync);

  const before = descriptors();
  const stops = on(app, 'worker-stop');
  for (let round = 0; round < 20; ++round) {
    const ids = Array.from({ length: 10 }, () => app.startWorker('echo'));
    assert.ok(threads() >= 10 && descriptors() >= before + 10);
    for (const id of ids) app.stopWorker(id);
    for (const _ of ids) await stops.next();
  }
  // The system lists a thread for a moment after it has been joined.
  while (threads() > 0) await new Promise(setImmediate);
  assert.ok(descriptors() < before + 20, `${before} became ${descriptors()}`);
});
