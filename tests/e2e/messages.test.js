'use strict';

const assert = require('assert/strict');
const { once } = require('events');
const { appTest } = require('./support/harness');
const { evaluate, load, serve } = require('./support/pages');
const { openPrivileged } = require('./support/privileged');

appTest('values cross in both directions by the same rules', async ({ ipc }) => {
  const { contents, run } = await openPrivileged();
  const arrived = once(contents, 'ipc-message');
  ipc.on('echo', (event, ...args) => event.sender.send('echoed', ...args));
  const echoed = await run(async () => {
    const cycle = { name: 'é\u2028"\\😀\ud800' };
    cycle.self = cycle;
    const bytes = new Uint8Array([9, 0, 255]).subarray(1);
    const odd = [1.5, NaN, , undefined, new Date(0), { f() {} }];
    ipcRenderer.send('echo', cycle, odd, { deep: [bytes] });
    const args = await message('echoed');
    return [args[2].deep[0] instanceof Uint8Array, args];
  });

  const expected = [
    { name: 'é\u2028"\\😀\ufffd', self: null },
    [1.5, 0, null, '1970-01-01T00:00:00.000Z', {}],
    { deep: [Buffer.from([0, 255])] },
  ];
  assert.deepEqual((await arrived)[1], ['echo', ...expected]);
  assert.deepEqual(echoed, [true, expected]);

  // A large message goes to the page another way, by the same rules.
  const long = ['é\u2028"\\😀'.repeat(1000), 7, 1.5, 2 ** 53, -0.25, true, null, { list: [[]], '': {} }];
  const echoing = async (values) => {
    ipcRenderer.send('echo', ...values);
    return message('echoed');
  };
  assert.deepEqual(await run(echoing, long), long);

  const large = 'aé"'.repeat(1 << 20);
  ipc.on('large', (event, text) => event.sendReply(JSON.stringify(text)));
  assert.ok(large === (await run((text) => ipcRenderer.sendSync('large', text), large)));

  // Nothing is too deep to send: what lies beyond the limit is dropped.
  const nested = await run(() => Array.from({ length: 500 }).reduce((inner) => [inner], []));
  assert.equal(JSON.stringify(nested), `${'['.repeat(99)}null${']'.repeat(99)}`);
});

appTest('sendSync blocks the page alone, and keeps its place in line', async ({ ipc }) => {
  const { contents, run } = await openPrivileged();
  const heard = [];
  contents.on('did-get-response-details', () => heard.push('a request'));
  ipc.on('note', (event, text) => heard.push(text));
  ipc.on('slow', (event) => {
    heard.push('slow');
    event.sender.send('meanwhile');
    setTimeout(() => {
      heard.push('timer');
      heard.push(event.sendReply('{"late":true}'), event.sendReply('0'));
    }, 200);
  });
  const inPage = await run(async () => {
    const seen = [];
    const meanwhile = message('meanwhile').then(() => seen.push('meanwhile'));
    ipcRenderer.send('note', 'before');
    seen.push(ipcRenderer.sendSync('slow'));
    ipcRenderer.send('note', 'after');
    await meanwhile;
    return seen;
  });
  assert.deepEqual(inPage, [{ late: true }, 'meanwhile']);
  assert.deepEqual(heard, ['before', 'slow', 'timer', true, false, 'after']);

  let count = 0;
  ipc.on('count', () => count++).on('total', (event) => event.sendReply(String(count)));
  const totals = await run(() =>
    Array.from({ length: 100 }, () => (ipcRenderer.send('count'), ipcRenderer.sendSync('total'))),
  );
  assert.deepEqual(
    totals,
    Array.from({ length: 100 }, (_, i) => i + 1),
  );

  // Also from inside the dispatch of another message.
  heard.length = 0;
  await run(() => {
    performance.addEventListener('halvek-send', () => ipcRenderer.send('note', 'inner'), { once: true });
    ipcRenderer.send('note', 'outer');
    return ipcRenderer.sendSync('total');
  });
  assert.deepEqual(heard, ['outer', 'inner']);
});

appTest('a page never waits for an answer that cannot come', async ({ ipc, v8Util }) => {
  const { window, contents, run } = await openPrivileged();
  assert.equal(await run(() => ipcRenderer.sendSync('error')), null);

  ipc.on('forgotten', () => setImmediate(v8Util.takeHeapSnapshot));
  assert.equal(await run(() => ipcRenderer.sendSync('forgotten')), null);

  contents.once('ipc-message-sync', (event, args) => {
    setImmediate(() => event.sendReply(JSON.stringify(args)));
  });
  assert.deepEqual(await run(() => ipcRenderer.sendSync('own', 1)), ['own', 1]);

  ipc.on('fatal', () => window.destroy());
  run(() => ipcRenderer.sendSync('fatal'));
  const [[event]] = await Promise.all([once(ipc, 'fatal'), once(contents, 'destroyed')]);
  assert.equal(event.sendReply('1'), false);
});

appTest("a listener's timers and sockets run at once", async ({ ipc }) => {
  const net = require('net');
  const { run } = await openPrivileged();
  const server = net.createServer((socket) => socket.pipe(socket)).listen(0, '127.0.0.1');
  await once(server, 'listening');
  ipc.on('connect', (event) => {
    const socket = net.connect(server.address().port, '127.0.0.1', () => socket.write('echo'));
    socket.once('data', (data) => setTimeout(() => event.sender.send('done', String(data)), 20));
  });
  const began = Date.now();
  assert.deepEqual(await run(() => (ipcRenderer.send('connect'), message('done'))), ['echo']);
  assert.ok(Date.now() - began < 5000);
  server.close();
});

// A listener may wait in a dialog, which must not hold up the engine: not even that page's own
// later messages.
appTest('a listener may close its page, also from a dialog that waits', async ({ dialog, ipc }) => {
  const closing = await openPrivileged();
  ipc.once('close', () => closing.window.destroy());
  closing.run(() => ipcRenderer.send('close'));
  await once(closing.contents, 'destroyed');

  const { window, contents, run } = await openPrivileged();
  const heard = [];
  ipc.once('wait', () => {
    heard.push(dialog.showMessageBox(0, ['OK'], 0, 7, 0, 'Waiting', '', '', null, window));
  });
  ipc.once('close', () => heard.push('close') && window.destroy());
  run(() => ipcRenderer.send('wait') ?? ipcRenderer.send('close'));
  await once(contents, 'destroyed');
  await new Promise(setImmediate);
  assert.deepEqual(heard, ['close', 7]);
  assert.equal((await openPrivileged()).contents.isDestroyed(), false);
});

appTest('every privileged frame hears a message, and none of a later web page', async ({ ipc }) => {
  const frame = `<script>
    chrome.ipcRenderer.on('ping', (event, n) => chrome.ipcRenderer.send('pong', location.hash, n));
  </script>`;
  const { contents, url, run } = await openPrivileged({ 'frame.html': frame });
  await run(async () => {
    for (const name of ['a', 'b']) {
      const frame = Object.assign(document.createElement('iframe'), { src: `frame.html#${name}` });
      document.body.append(frame);
      // The second frame's blank document is used before the real one comes.
      if (name === 'b') frame.contentWindow.used = true;
      await new Promise((resolve) => (frame.onload = resolve));
    }
  });
  const pongs = [];
  ipc.on('pong', (event, ...args) => pongs.push(args));
  assert.equal(contents._send(false, 'ping', [1]), true);
  await run(() => document.querySelector('iframe').remove());
  contents.send('ping', 2);
  await run(() => {});
  assert.deepEqual(pongs.sort(), [
    ['#a', 1],
    ['#b', 1],
    ['#b', 2],
  ]);

  await load(contents, 'data:text/html,web');
  contents.send('run', 'pong', '() => {}');
  contents.goBack();
  await once(contents, 'did-finish-load');
  assert.equal(await run(() => location.pathname), new URL(url).pathname);
  assert.equal(pongs.length, 3);
  assert.throws(() => contents._send(false, 'ping', 1), /conversion failure/);
});

appTest('the bridge comes after a page that hung or crashed', async ({ BrowserWindow, ipc }) => {
  const { contents, folder } = await openPrivileged({
    'greet.html': `<script>
      localStorage.bridges = [localStorage.bridges, typeof chrome].filter(Boolean);
      chrome.ipcRenderer.send('greet', localStorage.bridges);
      localStorage.clear();
    </script>`,
  });
  const origin = await serve({ '/': 'web' });
  const newWebPage = async () => {
    const window = new BrowserWindow({ show: false });
    window.loadURL(origin);
    await once(window.webContents, 'did-stop-loading');
    return window.webContents;
  };
  const crash = (page) => (page.loadURL('chrome://crash'), once(page, 'crashed'));
  const hang = (page) => {
    const spin = 'for (const end = Date.now() + 60000; Date.now() < end; );';
    evaluate(page, `document.title = 'hanging'; ${spin}`).catch(() => {});
    return once(page, 'page-title-updated');
  };

  for (const [page, ruin] of [
    [contents, crash],
    [await newWebPage(), crash],
    [await newWebPage(), hang],
  ]) {
    await ruin(page);
    page.loadURL(`chrome://halvek${folder}/greet.html`);
    assert.equal((await once(ipc, 'greet'))[1], 'object');
  }
});

appTest('a page cannot pass a message off as an event of its wrapper', async () => {
  const { contents, run } = await openPrivileged();
  const names = ['did-finish-load', 'crashed', 'destroyed', 'error', 'newListener', 'custom'];
  const heard = [];
  for (const name of [...names, 'ipc-message-host']) {
    contents.on(name, (event, args) => args?.[0] === 'mine' && heard.push(name));
  }
  const answers = await run((names) => {
    // The modules choose the channel, so this has to tamper with them.
    const answers = [];
    for (const name of names) {
      Array.prototype.toJSON = function () {
        return /^ipc-message/.test(this[0]) ? [name, this[1]] : this;
      };
      ipcRenderer.send('mine');
      answers.push(ipcRenderer.sendSync('mine'));
      delete Array.prototype.toJSON;
    }
    ipcRenderer.sendToHost('mine');
    return answers;
  }, names);
  assert.deepEqual(heard, ['ipc-message-host']);
  assert.deepEqual(answers, names.map(() => null));
});

appTest('shared memory crosses in both directions', async ({ ipc }) => {
  const { contents, run } = await openPrivileged();
  const sent = [];
  ipc.on('block', (event, block) => {
    sent.push(block.memory(), contents._sendShared('back', block));
    block.close();
    sent.push(contents._sendShared('back', block));
  });
  const received = await run(async () => {
    const block = quarn.shared_memory.create({ a: [1, 2] });
    ipcRenderer.sendShared('block', block);
    const [back] = await message('back');
    block.close();
    try {
      ipcRenderer.sendShared('block', block);
    } catch (error) {
      return [back.memory(), back.memory() === undefined, error.message];
    }
  });
  assert.deepEqual(sent, [{ a: [1, 2] }, true, false]);
  assert.deepEqual(received, [{ a: [1, 2] }, true, 'Could not create shared memory handle']);
  assert.throws(() => contents._sendShared('back', {}), /conversion failure/);
});
