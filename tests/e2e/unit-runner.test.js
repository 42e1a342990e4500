'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');
const { buildFolder, test } = require('./support/harness');

function run(program) {
  const { status, stdout, stderr } = spawnSync(path.join(buildFolder, program), { encoding: 'utf8' });
  return [status, stdout + stderr];
}

test('the self-test passes', () => {
  assert.deepEqual(run('out/test'), [0, '.\nThere were no test failures\n']);
});

test('a failed check is printed, counted and shown by the exit status', () => {
  assert.deepEqual(run('tests/failing_check'),
    [1, '.\nFailure: "expected asa but was: bsb" line 19 in a.cc\n\nThere were 1 failures\n']);
});
