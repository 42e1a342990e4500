// The harness as the test runner sees it.
'use strict';

const assert = require('assert');
const { spawn } = require('child_process');
const path = require('path');
const { test } = require('node:test');
const { getDisplay } = require('./display');
const { buildFolder, outFolder, scratch } = require('./harness');

// Starts the executable. Answers the child process, with `output` so far and `finished`, a promise
// of { code, signal, stdout, stderr, lines } for when every process that shares its output is gone.
// Pass the same `home` to several runs to let them share their data. `launcher` is a command line
// that starts the executable in its turn.
async function startRuntime(args, settings = {}) {
  const { env, home = scratch(), executable, launcher = [], timeLimit = 120_000, ...options } = settings;
  const [command, ...rest] = [...launcher, executable ?? path.join(outFolder, 'halvek'), ...args];
  const child = spawn(command, rest, {
    env: {
      PATH: process.env.PATH,
      LANG: 'C.UTF-8',
      DISPLAY: await getDisplay(),
      DBUS_SESSION_BUS_ADDRESS: 'disabled:',
      DBUS_SYSTEM_BUS_ADDRESS: 'disabled:',
      HOME: home,
      XDG_RUNTIME_DIR: home,
      TMPDIR: scratch(),
      HALVEK_BUILD: buildFolder,
      ASAN_OPTIONS: process.env.ASAN_OPTIONS,
      UBSAN_OPTIONS: process.env.UBSAN_OPTIONS,
      ...env,
    },
    ...options,
  });
  const output = { stdout: '', stderr: '' };
  for (const name of Object.keys(output)) {
    child[name].setEncoding('utf8').on('data', (text) => (output[name] += text));
  }
  const watchdog = setTimeout(() => {
    output.stderr += '\nThe time limit ran out.';
    child.kill('SIGKILL');
  }, timeLimit);
  const finished = new Promise((resolve, reject) => {
    child.on('error', reject).on('close', (code, signal) => {
      resolve({ code, signal, ...output, lines: output.stdout.split('\n').slice(0, -1) });
    });
  }).finally(() => clearTimeout(watchdog));
  return Object.assign(child, { output, finished });
}

const runRuntime = async (args, options) => (await startRuntime(args, options)).finished;

const e2eFolder = path.dirname(__dirname);
let appCount = 0;

// The options of `start` and `run` are those of startRuntime, `args`, `input` (JSON data) and
// `testFolder`, a copy of the tests for the runtime to load instead.
function defineApp() {
  const index = appCount++;
  const file = path.relative(e2eFolder, require.main.filename);
  const start = ({ args = [], input, env, testFolder = e2eFolder, ...options } = {}) => {
    const task = JSON.stringify({ file: path.join(testFolder, file), index, input });
    return startRuntime([`--source-root=${path.join(testFolder, 'support/app')}`, ...args], {
      env: { HALVEK_TEST: task, ...env },
      ...options,
    });
  };
  return { start, run: async (options) => (await start(options)).finished };
}

// Like defineApp, for a function that runs after "ready". `run` fails unless it returns and the
// process then ends well; it answers what the function returned.
function defineTask() {
  const { start, run } = defineApp();
  return {
    start,
    async run(options) {
      const { code, signal, stdout, stderr, lines } = await run(options);
      const result = lines.find((line) => line.startsWith('returned '));
      assert.ok(code === 0 && result, `Ended with ${signal ?? code}\n${stdout}${stderr}`);
      return JSON.parse(result.slice('returned '.length)).value;
    },
  };
}

// appTest(name, [options], body)
function appTest(name, ...rest) {
  const task = defineTask();
  test(name, () => task.run(rest.length > 1 ? rest[0] : {}));
}

module.exports = { appTest, defineApp, defineTask, runRuntime, startRuntime, test };
