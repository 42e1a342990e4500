'use strict';

const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { pack } = require('./support/archives');
const { outFolder, runRuntime, scratch, test, writeFiles } = require('./support/harness');

const npmModules = `${outFolder}/../deps/npm/node_modules`;

// Copies a fixture, with the given packages of build/deps/npm and what `complete` adds, and answers
// the folder and its archive.
function prepare(fixture, packages = [], complete = () => {}) {
  const folder = scratch();
  fs.cpSync(`${__dirname}/fixtures/${fixture}`, folder, { recursive: true });
  for (const name of packages)
    fs.cpSync(`${npmModules}/${name}`, `${folder}/node_modules/${name}`, { recursive: true });
  complete(folder);
  return { folder, archive: pack(folder) };
}

async function runEach(places) {
  const outcomes = {};
  for (const [name, place] of Object.entries(places)) {
    const { code, lines, stderr } = await runRuntime([`--source-root=${place}`]);
    assert.equal(code, 0, `${name}: ${stderr}`);
    outcomes[name] = lines;
  }
  return outcomes;
}

test('worker threads of the application and of its packages work in a folder and packed', async () => {
  const { folder, archive } = prepare('worker-app', ['piscina', '@napi-rs'], (folder) =>
    fs.copyFileSync(`${outFolder}/../tests/addon.node`, `${folder}/answer.node`));
  for (const [place, [line]] of Object.entries(await runEach({ [folder]: folder, [archive]: archive }))) {
    const worker = (answer) => ({
      answer,
      addon: 42,
      lumeth: 'lumeth.app is available on the main thread only',
      files: ['add.js', 'answer.node', 'data.json', 'index.js', 'node_modules', 'package.json', 'task.js', 'work.js', 'work.mjs'],
    });
    assert.deepEqual(JSON.parse(line), {
      own: worker(41),
      explicitArguments: worker(42),
      nested: 43,
      module: { answer: 46, base: 40 },
      piscina: [44, 45],
    }, place);
  }
});

test('an ES module imports the runtime by name, in a folder and packed', async () => {
  const { folder, archive } = prepare('module-app');
  for (const [place, lines] of Object.entries(await runEach({ [folder]: folder, [archive]: archive })))
    assert.deepEqual(lines, [JSON.stringify({ same: true, title: 'imported', partition: true })], place);

  const awaiting = writeFiles({
    'package.json': '{"main": "index.mjs"}',
    'index.mjs': "import { once } from 'events';\nimport { app } from 'lumeth';\n" +
      "await once(app, 'ready');\nconsole.log('heard');\napp.quit();",
  });
  assert.deepEqual((await runRuntime([`--source-root=${awaiting}`])).lines, ['heard']);

  const wrong = writeFiles({
    'package.json': '{"type": "module"}',
    'index.js': "import { nope } from 'lumeth';",
  });
  const { code, stderr } = await runRuntime([`--source-root=${wrong}`]);
  assert.equal(code, 1);
  assert.match(stderr, /The requested module 'lumeth' does not provide an export named 'nope'/);
});

// A package whose add-on npm builds with node-gyp, packed as npm would fetch it.
function packAddonPackage() {
  const folder = writeFiles({
    'package.json': JSON.stringify({ name: 'answer', version: '1.0.0' }),
    'binding.gyp': JSON.stringify({ targets: [{ target_name: 'answer', sources: ['answer.cc'] }] }),
    'index.js': "module.exports = require('./build/Release/answer.node');",
  });
  fs.copyFileSync(`${__dirname}/fixtures/addon.cc`, `${folder}/answer.cc`);
  const env = { ...process.env, HOME: scratch(), npm_config_update_notifier: 'false' };
  const into = scratch();
  const file = execFileSync('npm', ['pack', '--silent', folder], { cwd: into, env }).toString().trim();
  return { tarball: path.join(into, file), env };
}

test('tools/npm builds add-ons for the runtime, whose copy runs them packed', async () => {
  const { tarball, env } = packAddonPackage();
  const source = writeFiles({
    'package.json': '{ "name": "uses-answer" }',
    'index.js': "console.log(require('answer').answer); require('lumeth').app.exit(0);",
  });
  const npm = `${__dirname}/../../tools/npm`;
  execFileSync(npm, ['install', '--offline', tarball], { cwd: source, env, stdio: 'pipe' });

  const copy = `${scratch()}/moved`;
  fs.cpSync(outFolder, copy, { recursive: true });
  pack(source, { out: `${copy}/resources/app.asar` });
  const { code, lines, stderr } = await runRuntime([], { executable: `${copy}/halvek`, cwd: '/' });
  assert.deepEqual({ code, lines }, { code: 0, lines: ['42'] }, stderr);
});

test("an add-on built for another Node's module version is refused with the way to rebuild it", async () => {
  const addon = `${outFolder}/trandle-57/Trandle.node`;
  const app = writeFiles({ 'package.json': '{}', 'index.js': `require(${JSON.stringify(addon)});` });
  const { code, stderr } = await runRuntime([`--source-root=${app}`]);
  assert.equal(code, 1);
  const explained = `${addon} was built for Node's module version 57, and the runtime's Node 18.20.4 has 108: ` +
    "install the application's packages with tools/npm, which builds them for it";
  assert.ok(stderr.includes(explained), stderr);
});
