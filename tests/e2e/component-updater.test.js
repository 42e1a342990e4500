'use strict';

const assert = require('assert');
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { defineApp, defineTask, scratch, test } = require('./support/harness');

// A zip archive that stores its files as they are.
function zip(files) {
  const table = Array.from({ length: 256 }, (_, n) => {
    for (let k = 0; k < 8; k++) n = n & 1 ? 0xedb88320 ^ (n >>> 1) : n >>> 1;
    return n >>> 0;
  });
  const crc32 = (bytes) => {
    let crc = 0xffffffff;
    for (const byte of bytes) crc = table[(crc ^ byte) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  };
  const locals = [];
  const centrals = [];
  let offset = 0;
  for (const [name, text] of Object.entries(files)) {
    const data = Buffer.from(text);
    const nameBytes = Buffer.from(name);
    const header = Buffer.alloc(30);
    header.writeUInt32LE(0x04034b50, 0);
    header.writeUInt16LE(20, 4);
    header.writeUInt32LE(crc32(data), 14);
    header.writeUInt32LE(data.length, 18);
    header.writeUInt32LE(data.length, 22);
    header.writeUInt16LE(nameBytes.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    header.copy(central, 10, 8, 30);
    central.writeUInt32LE(offset, 42);
    locals.push(header, nameBytes, data);
    centrals.push(central, nameBytes);
    offset += header.length + nameBytes.length + data.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(centrals.length / 2, 8);
  end.writeUInt16LE(centrals.length / 2, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

// Protocol buffers' length-delimited field.
function field(number, bytes) {
  const varint = (value) => {
    const out = [];
    do {
      out.push((value & 0x7f) | (value > 0x7f ? 0x80 : 0));
      value = Math.floor(value / 128);
    } while (value > 0);
    return Buffer.from(out);
  };
  return Buffer.concat([varint(number * 8 + 2), varint(bytes.length), bytes]);
}

const spki = (key) => key.export({ type: 'spki', format: 'der' });
const idOf = (publicKey) => crypto.createHash('sha256').update(spki(publicKey)).digest().subarray(0, 16);
const letters = (bytes) => [...bytes].map((b) => String.fromCharCode(97 + (b >> 4), 97 + (b & 15))).join('');

// A CRX3 package of `files` for the component of `owner`, signed by `signer`.
function crx3(files, owner, signer = owner) {
  const archive = zip(files);
  const signedData = field(1, idOf(owner.publicKey));
  const size = Buffer.alloc(4);
  size.writeUInt32LE(signedData.length);
  const message = Buffer.concat([Buffer.from('CRX3 SignedData\0'), size, signedData, archive]);
  const signature = crypto.sign('sha256', message, signer.privateKey);
  const proof = Buffer.concat([field(1, spki(signer.publicKey)), field(2, signature)]);
  const header = Buffer.concat([field(2, proof), field(10000, signedData)]);
  const prefix = Buffer.alloc(12);
  prefix.write('Cr24');
  prefix.writeUInt32LE(3, 4);
  prefix.writeUInt32LE(header.length, 8);
  return Buffer.concat([prefix, header, archive]);
}

// Offers `server.offer`, { version, bytes }, and notes the ids that it is asked about.
async function serveUpdates() {
  const asked = [];
  const server = http.createServer(async (request, response) => {
    const { version, bytes } = server.offer;
    if (request.method === 'POST') {
      let body = '';
      for await (const chunk of request.setEncoding('utf8')) body += chunk;
      const { request: { app } } = JSON.parse(body);
      asked.push(...app.map(({ appid }) => appid));
      const hash = crypto.createHash('sha256').update(bytes).digest('hex');
      const codebase = `http://127.0.0.1:${server.address().port}/`;
      const manifest = { version, packages: { package: [{ name: 'c.crx3', hash_sha256: hash }] } };
      const apps = app.map(({ appid }) => ({
        appid,
        status: 'ok',
        updatecheck: { status: 'ok', urls: { url: [{ codebase }] }, manifest },
      }));
      return response.end(`)]}'\n${JSON.stringify({ response: { protocol: '3.1', app: apps } })}`);
    }
    response.end(bytes);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return Object.assign(server, { url: `http://127.0.0.1:${server.address().port}/update`, asked });
}

const EVENTS = ['registered', 'ready', 'checking-for-updates', 'update-found', 'update-downloading',
  'update-ready', 'update-updated', 'not-updated'];

// Registers the component of `key`, offers it `offers` in turn and answers what happened.
const updates = defineTask(async ({ app, componentUpdater }, { key, offers }) => {
  const owner = { publicKey: crypto.createPublicKey(key), privateKey: crypto.createPrivateKey(key) };
  const publicKeyString = spki(owner.publicKey).toString('base64');
  const events = [];
  const settled = (name) => ['ready', 'not-updated'].includes(name);
  let wake;
  for (const name of EVENTS) {
    componentUpdater.on(`component-${name}`, (event, id, detail) => {
      events.push(detail === undefined ? [name, id] : [name, id, detail]);
      if (settled(name) || name === 'registered') wake?.();
    });
  }
  const next = () => new Promise((resolve) => (wake = resolve));
  const server = await serveUpdates();
  app.commandLine.appendSwitch('component-updater', `url-source=${server.url}`);
  const registered = next();
  componentUpdater.registerComponent('mine', publicKeyString);
  await registered;
  await new Promise(setImmediate);
  const results = [{ events: events.splice(0), ids: componentUpdater.registeredComponentIDs() }];
  const id = letters(idOf(owner.publicKey));
  for (const { version, files, signer } of offers) {
    const stranger = signer && crypto.generateKeyPairSync('rsa', { modulusLength: 2048 });
    let bytes = crx3(files, owner, stranger ?? owner);
    if (version.endsWith('changed')) bytes = Buffer.concat([bytes.subarray(0, -30), Buffer.from([bytes.at(-30) ^ 1]), bytes.subarray(-29)]);
    server.offer = { version: version.split(' ')[0], bytes };
    const done = next();
    componentUpdater.checkNow(id);
    await done;
    results.push({ events: events.splice(0), asked: server.asked.splice(0) });
  }
  return { id, publicKeyString, results };
});

test('a signed component is installed, and one that fails a check is not', async () => {
  const key = crypto.generateKeyPairSync('rsa', { modulusLength: 2048 }).privateKey.export({ type: 'pkcs8', format: 'pem' });
  const home = scratch();
  const manifest = (version) => JSON.stringify({ name: 'thing', version });
  const good = { version: '1.2.0', files: { 'manifest.json': manifest('1.2.0'), 'data/a.txt': 'a' } };
  const child = await updates.start({
    home,
    input: {
      key,
      offers: [
        good,
        { version: '1.3.0 changed', files: { 'manifest.json': manifest('1.3.0'), 'b.txt': 'x'.repeat(40) } },
        { version: '1.3.0', files: { 'manifest.json': manifest('1.3.0') }, signer: 'another' },
        { version: '1.3.0', files: { 'manifest.json': manifest('1.3.0'), '../x': 'out' } },
      ],
    },
  });
  const { code, stdout, stderr } = await child.finished;
  assert.equal(code, 0, stderr);
  const { id, publicKeyString, results } = JSON.parse(stdout.match(/^returned (.*)$/m)[1]).value;
  const [registration, installed, ...refused] = results;
  assert.deepEqual(registration.events, [['registered', 'mine']]);
  assert.deepEqual(registration.ids, [id]);

  const folder = path.join(home, '.config/halvek', id);
  assert.deepEqual(installed.asked, [id]);
  assert.deepEqual(installed.events, [
    ['checking-for-updates', id], ['update-found', id], ['update-downloading', id],
    ['update-ready', id], ['update-updated', id, '1.2.0'], ['ready', 'mine', path.join(folder, '1.2.0')],
  ]);
  const written = JSON.parse(fs.readFileSync(path.join(folder, '1.2.0/manifest.json'), 'utf8'));
  assert.deepEqual(written, { name: 'thing', version: '1.2.0', key: publicKeyString });
  assert.equal(fs.readFileSync(path.join(folder, '1.2.0/data/a.txt'), 'utf8'), 'a');

  for (const { events } of refused) assert.deepEqual(events.at(-1), ['not-updated', id]);
  assert.deepEqual(fs.readdirSync(folder), ['1.2.0']);
  assert.ok(!fs.existsSync(path.join(folder, 'x')));
  for (const reason of ['signature of the CRX file is not valid', "not signed with the component's key", 'leads outside its folder'])
    assert.match(stderr, new RegExp(`was not updated: .*${reason}`));

  // The installed version is ready as soon as it is registered again.
  const again = await updates.start({ home, input: { key, offers: [] } });
  const rerun = await again.finished;
  const [{ events }] = JSON.parse(rerun.stdout.match(/^returned (.*)$/m)[1]).value.results;
  assert.deepEqual(events, [['ready', 'mine', path.join(folder, '1.2.0')], ['registered', 'mine']]);
});

const updatesByItself = defineTask(async ({ app, componentUpdater }, { key }) => {
  const owner = { publicKey: crypto.createPublicKey(key), privateKey: crypto.createPrivateKey(key) };
  const server = await serveUpdates();
  const files = { 'manifest.json': JSON.stringify({ name: 'thing', version: '2.0' }) };
  server.offer = { version: '2.0', bytes: crx3(files, owner) };
  app.commandLine.appendSwitch('component-updater', `fast-update,url-source=${server.url}`);
  const updated = new Promise((resolve) =>
    componentUpdater.once('component-update-updated', (_, ...args) => resolve(args)),
  );
  componentUpdater.registerComponent('mine', spki(owner.publicKey).toString('base64'));
  return [await updated, letters(idOf(owner.publicKey))];
});

test('registered components are checked without being asked', async () => {
  const key = crypto.generateKeyPairSync('rsa', { modulusLength: 2048 }).privateKey;
  const [[id, version], expected] = await updatesByItself.run({
    input: { key: key.export({ type: 'pkcs8', format: 'pem' }) },
  });
  assert.deepEqual([id, version], [expected, '2.0']);
});

const refuses = defineTask(({ componentUpdater }) =>
  [[], ['id'], ['id', ''], ['id', 'not base64!'], [3, 'a2V5']].map((args) => {
    try {
      componentUpdater.registerComponent(...args);
      return 'registered';
    } catch (error) {
      return error.message;
    }
  }),
);

test('a registration needs an id and a key', async () => {
  assert.deepEqual(await refuses.run(), [
    '`componentId` is a required field',
    '`publicKeyString` is a required field',
    '`publicKeyString` is invalid',
    '`publicKeyString` is invalid',
    '`componentId` is a required field',
  ]);
});

const WIDEVINE = 'oimompecagnajdejgnnjijobebaeigek';

// Asks a page on loopback for Widevine, after registering its component in the main script.
const asksForWidevine = defineApp(({ app, componentUpdater }) => {
  const ready = new Promise((resolve) => componentUpdater.once('component-ready', (_, ...args) => resolve(args)));
  componentUpdater.registerComponent(WIDEVINE);
  app.on('ready', async () => {
    const { evaluate, load, serve } = require('./support/pages');
    const { webContents } = require('lumeth');
    const origin = await serve({ '/': '<p>media' });
    const page = webContents.create({});
    await load(page, `${origin}/`);
    const answer = await evaluate(
      page,
      `navigator.requestMediaKeySystemAccess('com.widevine.alpha', [{
        initDataTypes: ['webm'], videoCapabilities: [{ contentType: 'video/webm; codecs="vp8"' }],
      }]).then(() => 'resolved', (error) => error.name)`,
    );
    const found = await Promise.race([ready, new Promise((resolve) => setTimeout(resolve, 2000, null))]);
    console.log(`returned ${JSON.stringify({ value: { answer, found } })}`);
    app.exit(0);
  });
});

test('an installed Widevine CDM that this engine speaks is given to pages', async () => {
  for (const [interfaces, expected] of [['8, 10', 'resolved'], ['8', 'NotSupportedError']]) {
    const home = scratch();
    const folder = path.join(home, '.config/halvek/WidevineCdm/4.10.2449.0');
    const library = path.join(folder, '_platform_specific/linux_x64/libwidevinecdm.so');
    fs.mkdirSync(path.dirname(library), { recursive: true });
    fs.writeFileSync(library, 'not a real library');
    const manifest = {
      version: '4.10.2449.0',
      'x-cdm-module-versions': '4',
      'x-cdm-interface-versions': interfaces,
      'x-cdm-host-versions': '10',
      'x-cdm-codecs': 'vp8,vp9.0',
    };
    fs.writeFileSync(path.join(folder, 'manifest.json'), JSON.stringify(manifest));
    const { stdout, stderr } = await asksForWidevine.run({ home });
    const result = stdout.match(/^returned (.*)$/m);
    assert.ok(result, stderr);
    const { answer, found } = JSON.parse(result[1]).value;
    assert.equal(answer, expected);
    assert.deepEqual(found, expected === 'resolved' ? [WIDEVINE, folder] : null);
  }
});
