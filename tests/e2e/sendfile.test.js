'use strict';

const assert = require('node:assert/strict');
const { execFile } = require('node:child_process');
const { randomBytes } = require('node:crypto');
const { once } = require('node:events');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { after, test } = require('node:test');
const { promisify } = require('node:util');

const { buildFolder: build } = require('./support/harness');
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'halvek-sendfile-'));
after(() => fs.rmSync(folder, { recursive: true }));

async function sendfile(version, input, output) {
  const { stdout } = await promisify(execFile)(`${build}/deps/npm/node_modules/host-${version}/bin/node`, [
    `${__dirname}/fixtures/sendfile-host.js`, `${build}/out/trandle-${version}/Trandle.node`, input, output,
  ]);
  return stdout;
}

async function sendToSocket(version, input, onData) {
  const server = net.createServer().listen(0, '127.0.0.1').unref();
  await once(server, 'listening');
  const received = once(server, 'connection').then(([socket]) => once(socket.on('data', onData), 'end'));
  assert.equal(await sendfile(version, input, server.address().port), '[]\n');
  await received;
}

// More than a socket's buffers hold.
const bytes = randomBytes(24 << 20);
fs.writeFileSync(`${folder}/input`, bytes);
fs.writeFileSync(`${folder}/empty`, '');

for (const version of [48, 51, 57]) {
  test(`module version ${version} copies to a file and to a socket, and reports a closed descriptor`, async () => {
    assert.equal(await sendfile(version, `${folder}/input`, `${folder}/copy`), '[]\n');
    assert.ok(fs.readFileSync(`${folder}/copy`).equals(bytes));

    const chunks = [];
    await sendToSocket(version, `${folder}/input`, (chunk) => chunks.push(chunk));
    assert.ok(Buffer.concat(chunks).equals(bytes));

    assert.equal(await sendfile(version, `${folder}/empty`, `${folder}/copy`), '[]\n');
    assert.equal(await sendfile(version, 'closed', `${folder}/copy`), '[-9]\n');
  });
}

test('a file larger than one system call can move arrives whole', async () => {
  const size = 2200 * 2 ** 20;
  fs.writeFileSync(`${folder}/sparse`, '');
  fs.truncateSync(`${folder}/sparse`, size - 1);
  fs.appendFileSync(`${folder}/sparse`, '!');

  const received = { size: 0 };
  await sendToSocket(57, `${folder}/sparse`, (chunk) => {
    received.size += chunk.length;
    received.last = String.fromCharCode(chunk.at(-1));
  });
  assert.deepEqual(received, { size, last: '!' });
});
