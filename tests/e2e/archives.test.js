'use strict';

const assert = require('assert/strict');
const childProcess = require('child_process');
const { once } = require('events');
const fs = require('fs');
const path = require('path');
const { text } = require('stream/consumers');
const { pathToFileURL } = require('url');
const { promisify } = require('util');
const { archiveHeader, pack } = require('./support/archives');
const { appTest, outFolder, runRuntime, scratch, test, writeFiles } = require('./support/harness');

function packSample() {
  const folder = writeFiles({
    'dir/a.txt': 'héllo',
    'dir/empty': '',
    'loose/b.txt': 'beside',
    'run.sh': '#!/bin/sh\necho ran "$1"',
  });
  fs.chmodSync(`${folder}/run.sh`, 0o755);
  fs.symlinkSync('dir/a.txt', `${folder}/link`);
  return pack(folder, { unpack: ['loose'] });
}

const stylesOfFs = {
  synchronous: async (name, ...args) => fs[`${name}Sync`](...args),
  callback: (name, ...args) => promisify(fs[name])(...args),
  promise: (name, ...args) => fs.promises[name](...args),
};

for (const [style, call] of Object.entries(stylesOfFs)) {
  appTest(`the ${style} functions of fs see into an archive`, async () => {
    const root = packSample();
    const file = `${root}/dir/a.txt`;
    for (const name of [file, Buffer.from(file), pathToFileURL(file), `${root}/link`, `${root}/x/../link`])
      assert.equal(await call('readFile', name, 'utf8'), 'héllo');
    assert.deepEqual(await call('readFile', file), Buffer.from('héllo'));
    assert.equal(await call('readFile', `${root}/dir/empty`, { encoding: 'utf8' }), '');
    assert.deepEqual(await call('readFile', `${root}/dir/empty`, {}), Buffer.alloc(0));
    assert.equal(await call('readFile', `${root}/loose/b.txt`, 'utf8'), 'beside');

    assert.ok((await call('stat', root)).isDirectory());
    assert.equal((await call('stat', file)).size, 6);
    const big = await call('stat', file, { bigint: true });
    assert.deepEqual([big.size, big.mtimeNs % 1_000_000n, big.isFile()], [6n, 0n, true]);
    assert.ok((await call('lstat', `${root}/link`)).isSymbolicLink());
    assert.equal(await call('realpath', `${root}/link`), file);
    assert.deepEqual(await call('readdir', root, { recursive: true }),
      ['dir', 'dir/a.txt', 'dir/empty', 'link', 'loose', 'loose/b.txt', 'run.sh']);
    const entries = await call('readdir', root, { withFileTypes: true });
    assert.deepEqual(entries.map((entry) => [entry.name, entry.isDirectory(), entry.isFile()]),
      [['dir', true, false], ['link', false, false], ['loose', true, false], ['run.sh', false, true]]);
    await call('access', file);
    await call('access', `${root}/loose/b.txt`, fs.constants.W_OK);
    const copy = `${scratch()}/copy`;
    await call('copyFile', file, copy);
    assert.equal(fs.readFileSync(copy, 'utf8'), 'héllo');

    const notFound = { code: 'ENOENT', errno: -2, message: `ENOENT, nope not found in ${root}` };
    const broken = `${scratch()}/broken.asar`;
    require('original-fs').writeFileSync(broken, 'no archive');
    for (const name of ['readFile', 'stat', 'realpath', 'readdir', 'access', 'open']) {
      await assert.rejects(call(name, `${root}/nope`), notFound);
      await assert.rejects(call(name, `${broken}/a`), { message: `Invalid package ${broken}` });
    }
    await assert.rejects(call('readFile', file, 5), { name: 'TypeError', message: 'Bad arguments' });
    await assert.rejects(call('access', file, fs.constants.W_OK), { code: 'EACCES' });
    await assert.rejects(call('writeFile', file, 'lost'), { code: /EACCES|ENOTDIR/ });
    await assert.rejects(call('mkdir', `${root}/new`), { code: 'ENOTDIR' });
    for (const [name, exists] of [[file, true], [`${root}/nope`, false], [`${broken}/a`, false], [`${root}/\0`, false]]) {
      const answers = [fs.existsSync(name), await promisify(fs.exists)(name), fs.statSyncNoException(name) !== false];
      assert.deepEqual(answers, [exists, exists, exists]);
    }
  });
}

appTest('a link is followed only within its archive', async () => {
  const folder = scratch();
  const root = `${folder}/links.asar`;
  const index = { files: { 'a.js': { size: 1, offset: '0' }, dir: { files: {} } } };
  const targets = ['../outside.js', 'dir/../../outside.js', 'dir/../a.js', '..', 'dir/..'];
  targets.forEach((target, i) => (index.files[`link${i}`] = { link: target }));
  const originalFs = require('original-fs');
  originalFs.writeFileSync(root, Buffer.concat([archiveHeader(index), Buffer.from('1')]));
  originalFs.writeFileSync(`${folder}/outside.js`, 'module.exports = "outside"');
  originalFs.writeFileSync(`${folder}/a.js`, 'module.exports = "outside"');

  for (const [i, target] of targets.entries()) {
    const link = `${root}/link${i}`;
    const outcomes = [
      () => fs.readFileSync(link, 'utf8'),
      () => fs.realpathSync(link),
      () => fs.promises.realpath(link),
      () => require(link),
    ];
    for (const outcome of outcomes)
      await assert.rejects(async () => outcome(), { code: /ENOENT|MODULE_NOT_FOUND/ }, target);
  }
});

appTest('an entry of 2 GB reads whole', async () => {
  const size = 2 ** 31 - 1;
  const root = `${scratch()}/big.asar`;
  const header = archiveHeader({ files: { big: { size, offset: '0' } } });
  const originalFs = require('original-fs');
  originalFs.writeFileSync(root, Buffer.concat([header, Buffer.from('a')]));
  originalFs.truncateSync(root, header.length + size);
  const fd = originalFs.openSync(root, 'r+');
  originalFs.writeSync(fd, 'z', header.length + size - 1);
  originalFs.closeSync(fd);
  for (const read of [fs.readFileSync, fs.promises.readFile]) {
    const bytes = await read(`${root}/big`);
    assert.deepEqual([bytes.length, bytes[0], bytes.at(-1)], [size, 'a'.charCodeAt(), 'z'.charCodeAt()]);
  }
});

appTest('streams and child processes get a real file', async () => {
  const root = packSample();
  assert.equal(await text(fs.createReadStream(`${root}/dir/a.txt`, { start: 3 })), 'llo');
  assert.equal(String(childProcess.execFileSync(`${root}/run.sh`, ['a'])), 'ran a\n');
  assert.equal((await promisify(childProcess.execFile)(`${root}/run.sh`, ['b'])).stdout, 'ran b\n');
  assert.equal((await promisify(childProcess.exec)(`echo ${root}/x`)).stdout, `${root}/x\n`);
  assert.equal(await new Promise((done) => childProcess.exec(`echo ${root}/x`, done)), null);
});

// What a folder shows of itself to opendir, readlink, cp and spawn, with `base` standing for its path.
// The system lists a folder in no particular order.
async function describeThrough(base) {
  const inDir = [];
  for await (const entry of await fs.promises.opendir(`${base}/dir`))
    inDir.push([entry.name, entry.isDirectory(), entry.isSymbolicLink(), entry.path]);
  const inBase = [];
  const folder = fs.opendirSync(base, { bufferSize: 1, encoding: 'buffer' });
  for (let entry; (entry = folder.readSync()); ) inBase.push(entry.name.toString('hex'));
  folder.closeSync();
  const listed = [inDir.sort(), inBase.sort()];
  listed.push(await new Promise((resolve, reject) => fs.opendir(`${base}/dir/sub`, (error, sub) => {
    if (error) return reject(error);
    sub.read((error, entry) => sub.close(() => (error ? reject(error) : resolve(entry.name))));
  })));

  const links = [fs.readlinkSync(`${base}/link`), await fs.promises.readlink(`${base}/dir/up`),
    await promisify(fs.readlink)(`${base}/dir/up`), fs.readlinkSync(`${base}/link`, 'buffer')];

  const copies = [];
  for (const cp of [fs.cpSync, fs.promises.cp, promisify(fs.cp)]) {
    const copy = `${scratch()}/copy`;
    await cp(base, copy, { recursive: true });
    copies.push(fs.readdirSync(copy, { recursive: true }).map((name) => {
      const stats = fs.lstatSync(`${copy}/${name}`);
      const contents = stats.isSymbolicLink() ? fs.readlinkSync(`${copy}/${name}`)
        : stats.isFile() ? fs.readFileSync(`${copy}/${name}`, 'utf8') : 'folder';
      return [name, stats.mode.toString(8), contents.replace(base, 'BASE')];
    }).sort());
  }

  const ran = [String(childProcess.spawnSync(`${base}/run.sh`, ['a']).stdout),
    await text(childProcess.spawn(`${base}/dir/up`, ['b']).stdout)];
  const missing = childProcess.spawn(`${base}/nope`);
  const [spawnError] = await once(missing, 'error');

  const failures = [];
  for (const fails of [() => fs.opendirSync(`${base}/run.sh`), () => fs.opendirSync(`${base}/nope`),
    () => fs.readlinkSync(`${base}/run.sh`), () => fs.readlinkSync(`${base}/nope`)]) {
    try {
      fails();
    } catch (error) {
      failures.push(error.code);
    }
  }
  const seen = JSON.stringify({ listed, links, copies, ran, spawnError: spawnError.code, failures });
  return JSON.parse(seen.replaceAll(base, 'BASE'));
}

appTest('opendir, readlink, cp and spawn see into an archive as into its folder', async () => {
  const folder = writeFiles({
    'dir/a.txt': 'héllo',
    'dir/sub/b.txt': 'b',
    'run.sh': '#!/bin/sh\necho ran "$1"',
  });
  fs.chmodSync(`${folder}/run.sh`, 0o755);
  fs.symlinkSync('dir/a.txt', `${folder}/link`);
  fs.symlinkSync('../run.sh', `${folder}/dir/up`);
  const inFolder = await describeThrough(folder);
  const asBuffer = { type: 'Buffer', data: [...Buffer.from('dir/a.txt')] };
  assert.deepEqual(inFolder.links, ['dir/a.txt', '../run.sh', '../run.sh', asBuffer]);
  assert.deepEqual(inFolder.ran, ['ran a\n', 'ran b\n']);
  assert.deepEqual(inFolder.failures, ['ENOTDIR', 'ENOENT', 'EINVAL', 'ENOENT']);
  assert.deepEqual(await describeThrough(pack(folder)), inFolder);
});

appTest('original-fs, process.noAsar and recursive removal take an archive for a file', async () => {
  const root = packSample();
  const originalFs = require('original-fs');
  const bytes = originalFs.readFileSync(root);
  assert.deepEqual(await originalFs.promises.readFile(root), bytes);
  assert.equal(await text(originalFs.createReadStream(root, 'hex')), bytes.toString('hex'));
  process.noAsar = true;
  assert.ok(fs.statSync(root).isFile());
  process.noAsar = false;
  fs.rmSync(path.dirname(root), { recursive: true });
  assert.ok(!originalFs.existsSync(root));
});

appTest('a read that comes up short fails', async () => {
  const root = packSample();
  fs.statSync(root);
  const originalFs = require('original-fs');
  originalFs.truncateSync(root, originalFs.statSync(root).size - 1);
  for (const call of Object.values(stylesOfFs))
    await assert.rejects(call('readFile', `${root}/run.sh`), /Invalid package/);
  assert.throws(() => fs.openSync(`${root}/run.sh`));
});

appTest('the access log lists reads, and follows no link', async () => {
  const root = packSample();
  const log = `${process.env.TMPDIR}/app-access-log.txt`;
  process.env.LUMETH_LOG_ASAR_READS = '1';
  fs.symlinkSync(`${scratch()}/victim`, log);
  assert.throws(() => fs.readFileSync(`${root}/run.sh`), { code: 'ELOOP' });
  fs.unlinkSync(log);
  fs.readFileSync(`${root}/run.sh`);
  assert.match(fs.readFileSync(log, 'utf8'), /^\d+: run\.sh\n$/);
});

test('a packed application with npm dependencies and add-ons runs beside a copy of the runtime', async () => {
  const source = scratch();
  fs.cpSync(`${__dirname}/fixtures/packed-app`, source, { recursive: true });
  for (const name of ['nanoid', 'semver', 'ws'])
    fs.cpSync(`${outFolder}/../deps/npm/node_modules/${name}`, `${source}/node_modules/${name}`, { recursive: true });
  fs.symlinkSync('semver', `${source}/node_modules/linked`);
  for (const name of ['packed.node', 'loose.node']) fs.copyFileSync(`${outFolder}/../tests/addon.node`, `${source}/${name}`);

  const copy = scratch();
  fs.cpSync(outFolder, copy, { recursive: true });
  pack(source, { out: `${copy}/resources/app.asar`, unpack: ['loose.*'] });
  const TMPDIR = scratch();
  const { code, lines, stderr } = await runRuntime([], { executable: `${copy}/halvek`, cwd: '/', env: { TMPDIR } });
  assert.deepEqual({ code, lines }, { code: 0, lines: ['all well'] }, stderr);
  assert.deepEqual(fs.readdirSync(TMPDIR).filter((name) => name.includes('asar')), []);
});

test('a broken application archive ends with a message and status 1', async () => {
  const bytes = fs.readFileSync(pack(writeFiles({ 'package.json': '{"main": "z.js"}', 'z.js': 'process.exit(0)' })));
  const edited = (from, to) => Buffer.from(bytes.toString('latin1').replace(from, (old) => to.padEnd(old.length)), 'latin1');
  const cases = {
    'no bytes': [Buffer.alloc(0), /Invalid package/],
    'half a header': [bytes.subarray(0, 30), /Invalid package/],
    'a cut-off script': [bytes.subarray(0, -1), /Invalid package/],
    'a header of 4 GB': [Buffer.from(bytes).fill(0xff, 4, 8), /Invalid package/],
    'a link to itself': [edited(/{"size":15.*?}/, '{"link":"z.js"}'), /z\.js/],
  };
  for (const [name, [archive, message]] of Object.entries(cases)) {
    const { code, stderr } = await runRuntime([`--source-root=${writeFiles({ 'app.asar': archive })}/app.asar`]);
    assert.equal(code, 1, name);
    assert.match(stderr, message, name);
  }
});

test('the packer refuses a link that leads out of the folder', () => {
  const folder = scratch();
  fs.symlinkSync(__filename, `${folder}/out`);
  assert.throws(() => pack(folder), /out: the link leads out of/);
});
