'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const { pack } = require('./support/archives');
const { outFolder, runRuntime, scratch, test, writeFiles } = require('./support/harness');

const npmModules = `${outFolder}/../deps/npm/node_modules`;

// Copies a fixture, with the given packages of build/deps/npm, and answers the folder and its
// archive.
function prepare(fixture, packages = []) {
  const folder = scratch();
  fs.cpSync(`${__dirname}/fixtures/${fixture}`, folder, { recursive: true });
  for (const name of packages)
    fs.cpSync(`${npmModules}/${name}`, `${folder}/node_modules/${name}`, { recursive: true });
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
  const { folder, archive } = prepare('worker-app', ['piscina', '@napi-rs']);
  for (const [place, [line]] of Object.entries(await runEach({ [folder]: folder, [archive]: archive }))) {
    const worker = (answer) => ({
      answer,
      lumeth: 'lumeth.app is available on the main thread only',
      files: ['add.js', 'data.json', 'index.js', 'node_modules', 'package.json', 'task.js', 'work.js'],
    });
    assert.deepEqual(JSON.parse(line), {
      own: worker(41),
      explicitArguments: worker(42),
      nested: 43,
      piscina: [44, 45],
    }, place);
  }
});

test('an ES module imports the runtime by name, in a folder and packed', async () => {
  const { folder, archive } = prepare('module-app');
  for (const [place, lines] of Object.entries(await runEach({ [folder]: folder, [archive]: archive })))
    assert.deepEqual(lines, [JSON.stringify({ same: true, title: 'imported', partition: true })], place);

  const wrong = writeFiles({
    'package.json': '{"type": "module"}',
    'index.js': "import { nope } from 'lumeth';",
  });
  const { code, stderr } = await runRuntime([`--source-root=${wrong}`]);
  assert.equal(code, 1);
  assert.match(stderr, /The requested module 'lumeth' does not provide an export named 'nope'/);
});
