'use strict';

const assert = require('assert');
const crypto = require('crypto');
const { once } = require('events');
const fs = require('fs');
const path = require('path');
const { appTest, defineTask, scratch, test } = require('./support/harness');
const { command, evaluate, load, serve } = require('./support/pages');
const { echo, fetchIn, loadFailure, openPage, redirect, xhr } = require('./support/requests');

const BLOCKING = ['onBeforeRequest', 'onBeforeSendHeaders', 'onHeadersReceived'];
const TELLING = [
  ...['onSendHeaders', 'onBeforeRedirect', 'onResponseStarted'],
  ...['onCompleted', 'onErrorOccurred'],
];

// Sets all eight listeners. `answers` has { event: async (details) => answer }. The result's
// `ended(path)` waits for that request's end and answers all its events.
function listenToAll(webRequest, answers = {}) {
  const log = [];
  let wake = () => {};
  for (const event of [...BLOCKING, ...TELLING]) {
    webRequest[event](async (details, callback) => {
      log.push({ event, ...details });
      wake();
      callback?.((await answers[event]?.(details)) ?? {});
    });
  }
  async function ended(suffix) {
    for (;;) {
      const end = log.find((e) => /Completed|Error/.test(e.event) && e.url.endsWith(suffix));
      if (end) return log.filter(({ id }) => id === end.id);
      await new Promise((resolve) => (wake = resolve));
    }
  }
  return { log, ended };
}

const names = (events) => events.map(({ event }) => event.slice(2)).join(' ');
const HOP = 'BeforeRequest BeforeSendHeaders SendHeaders HeadersReceived';

appTest('a request passes every stage under one id', async (lumeth) => {
  const origin = await serve({
    '/': '<link rel=stylesheet href=a.css><script src=a.js></script><img src=a.png><iframe src=f>',
    '/moved': redirect('/echo', 307),
    '/echo': echo,
    '/broken': redirect('/cut'),
    '/empty': (_, response) => response.writeHead(500).end(),
    '/cut': (_, response) => response.writeHead(200).write('x', () => response.destroy()),
  });
  const { contents, webRequest } = openPage(lumeth);
  const { ended } = listenToAll(webRequest);
  await load(contents, `${origin}/`);
  const types = { '/': 'mainFrame', '/f': 'subFrame', css: 'stylesheet', js: 'script', png: 'image' };
  for (const [suffix, type] of Object.entries(types)) {
    const [first] = await ended(suffix);
    assert.deepStrictEqual([first.resourceType, first.firstPartyUrl], [type, `${origin}/`]);
  }

  await xhr(contents, '/moved', 'é');
  const events = await ended('/echo');
  assert.equal(names(events), `${HOP} BeforeRedirect ${HOP} ResponseStarted Completed`);
  const { id, timestamp, ...first } = events[0];
  assert.ok(Math.abs(timestamp - Date.now()) < 120_000);
  assert.deepStrictEqual(first, {
    ...{ event: 'onBeforeRequest', method: 'POST', url: `${origin}/moved`, resourceType: 'xhr' },
    ...{ referrer: `${origin}/`, firstPartyUrl: `${origin}/`, tabId: contents.getId() },
    uploadData: [{ bytes: Buffer.from('é') }],
  });
  assert.deepStrictEqual([events[4].redirectURL, events[4].ip], [`${origin}/echo`, '127.0.0.1']);
  const { statusLine, statusCode, fromCache, responseHeaders } = events.at(-1);
  assert.deepStrictEqual([statusLine, statusCode, fromCache], ['HTTP/1.1 200 OK', 200, false]);
  assert.deepStrictEqual(responseHeaders['x-twice'], ['a', 'b']);

  await xhr(contents, '/broken');
  const broken = await ended('/cut');
  assert.equal(names(broken), `${HOP} BeforeRedirect ${HOP} ResponseStarted ErrorOccurred`);
  assert.equal(broken.at(-1).error, 'net::ERR_INCOMPLETE_CHUNKED_ENCODING');

  await load(contents, `${origin}/empty`);
  assert.equal(names(await ended('/empty')), `${HOP} ResponseStarted Completed`);
});

appTest('late answers hold, cancel and change requests, in that session only', async (lumeth) => {
  const seen = [];
  const note = (request, response) => seen.push(request.url) && response.end();
  const origin = await serve({ '/': '', '/late': note, '/cancel': note, '/echo': echo });
  const { contents, webRequest } = openPage(lumeth);
  const other = openPage(lumeth, 'other').contents;
  await Promise.all([load(contents, origin), load(other, origin)]);
  const hostile = { 'X-Bad': 'a\r\nX-Injected: 1', 'X-Nul': 'a\0', 'X Bad': '1' };
  const { log, ended } = listenToAll(webRequest, {
    async onBeforeRequest({ url }) {
      await new Promise((resolve) => setTimeout(resolve, 200));
      if (url.endsWith('/late')) seen.push('answered');
      return { cancel: url.endsWith('/cancel') || 1 };
    },
    onBeforeSendHeaders: () => ({ requestHeaders: { 'X-Sent': 'yes', 'X-Number': 2, ...hostile } }),
    onHeadersReceived: () => ({
      statusLine: 'HTTP/1.1 418 Teapot',
      responseHeaders: { 'X-Got': ['1', 2, '3', 'a\r\nX-Injected: 1'], 'X-Text': 'no list' },
    }),
  });

  await xhr(contents, '/late');
  assert.equal((await xhr(contents, '/cancel')).status, 0);
  assert.deepStrictEqual(seen, ['answered', '/late']);
  const cancelled = await ended('/cancel');
  assert.equal(names(cancelled), 'BeforeRequest ErrorOccurred');
  assert.equal(cancelled[1].error, 'net::ERR_BLOCKED_BY_CLIENT');

  const { status, headers, text } = await xhr(contents, '/echo');
  assert.deepStrictEqual([status, headers], [418, 'x-got: 1, 3\r\n']);
  const sent = Object.keys(JSON.parse(text).headers).filter((name) => name.startsWith('x'));
  assert.deepStrictEqual(sent, ['x-sent']);

  assert.equal((await xhr(other, '/cancel?other')).status, 200);
  assert.ok(!log.some(({ url }) => url.includes('other')));
  assert.equal(await loadFailure(contents, `${origin}/cancel`), -20);
});

appTest('listeners redirect requests', async (lumeth) => {
  const origin = await serve({ '/': '', '/to': 'arrived', '/echo': echo, '/stay': redirect('/') });
  const elsewhere = origin.replace('127.0.0.1', 'localhost');
  const { contents, webRequest } = openPage(lumeth);
  const targets = { '/from': `${origin}/to`, '/cors': `${origin}/echo`, '/data': 'data:,inline' };
  const { ended } = listenToAll(webRequest, {
    onBeforeRequest: ({ url }) => ({ redirectURL: targets[new URL(url).pathname] }),
    onHeadersReceived: ({ url }) =>
      ({
        '/later': { statusLine: 'HTTP/1.1 302 Found', responseHeaders: { Location: ['/to'] } },
        '/stay': { statusLine: 'HTTP/1.1 200 OK', responseHeaders: {} },
      }[new URL(url).pathname]),
  });
  await load(contents, `${origin}/from`);
  assert.equal(contents.getURL(), `${origin}/to`);
  const events = await ended('/to');
  assert.equal(names(events), `BeforeRequest BeforeRedirect ${HOP} ResponseStarted Completed`);

  assert.equal(JSON.parse((await xhr(contents, `${elsewhere}/cors`, 'kept')).text).body, 'kept');
  assert.equal((await xhr(contents, '/data')).text, 'inline');
  assert.equal((await xhr(contents, '/later')).text, 'arrived');
  assert.equal((await xhr(contents, '/stay')).url, `${origin}/stay`);
});

appTest("a document obeys a policy that a listener adds, and not one it removes", async (lumeth) => {
  const page = (headers) => (_, response) =>
    response.writeHead(200, { 'Content-Type': 'text/html', ...headers }).end('<script>ran=1</script>');
  const policy = { 'Content-Security-Policy': ["script-src 'none'"] };
  const origin = await serve({ '/open': page({}), '/strict': page(policy) });
  const { contents, webRequest } = openPage(lumeth);
  webRequest.onHeadersReceived(({ url }, callback) =>
    callback({ responseHeaders: { 'Content-Type': ['text/html'], ...(/open/.test(url) && policy) } }),
  );
  for (const [name, ran] of [['open', undefined], ['strict', 1]]) {
    await load(contents, `${origin}/${name}`);
    assert.equal(await evaluate(contents, 'window.ran'), ran);
  }
});

appTest('frames in other processes, workers and beacons are seen', async (lumeth) => {
  const script = (text) => (_, response) =>
    response.writeHead(200, { 'Content-Type': 'text/javascript' }).end(text);
  const kinds = ['worker', 'shared', 'service'];
  const origin = await serve({
    '/': `<body><script>
      new Worker('worker.js');
      new SharedWorker('shared.js');
      navigator.serviceWorker.register('scope/service.js');
      document.body.innerHTML = '<iframe src="//localhost:' + location.port + '/frame">';
      onpagehide = () => navigator.sendBeacon('/from-beacon');
    </script>`,
    '/frame': `<script>fetch('/from-frame').then((response) => response.text())</script>`,
    ...Object.fromEntries(
      kinds.map((kind) => [
        kind === 'service' ? '/scope/service.js' : `/${kind}.js`,
        script(`fetch('/from-${kind}').then((response) => response.text())`),
      ]),
    ),
  });
  openPage(lumeth, 'other');
  const { contents, webRequest } = openPage(lumeth);
  const { ended } = listenToAll(webRequest);
  await load(contents, origin);
  const expected = `${HOP} ResponseStarted Completed`;
  for (const kind of ['frame', ...kinds]) assert.equal(names(await ended(`/from-${kind}`)), expected);
  for (const kind of kinds) assert.equal(names(await ended(`/${kind}.js`)), expected);
  await load(contents, 'about:blank');
  assert.equal(names(await ended('/from-beacon')), expected);
});

// Until the first listener, the engine is asked to pause nothing, and what began before is paused
// by the pages' own sessions.
appTest('the first listener hears of what open pages ask for later, once each', async (lumeth) => {
  const origin = await serve({
    '/': `<body><script>
      document.body.innerHTML = '<iframe src="//localhost:' + location.port + '/frame">';
    </script>`,
    '/frame': `<script>onmessage = async () => {
      await fetch('/data?frame');
      parent.postMessage(0, '*');
    }</script>`,
    '/worker.js': (_, response) =>
      response
        .writeHead(200, { 'Content-Type': 'text/javascript' })
        .end("fetch('/data?worker').then(() => postMessage(0))"),
    '/data': 'data',
  });
  const { contents, webRequest } = openPage(lumeth);
  await load(contents, origin);
  const seen = [];
  webRequest.onBeforeRequest((details, answer) => {
    seen.push(new URL(details.url).search);
    answer({});
  });
  const frame = `new Promise((resolve) => {
    onmessage = resolve;
    document.querySelector('iframe').contentWindow.postMessage(0, '*');
  })`;
  const worker = `new Promise((resolve) => (new Worker('/worker.js').onmessage = resolve))`;
  for (const document of ['first', 'second']) {
    if (document === 'second') await load(contents, `${origin}/?second`);
    await evaluate(contents, `fetch('/data?${document}').then((r) => r.text())`);
    await evaluate(contents, worker);
    await evaluate(contents, frame);
  }
  assert.deepEqual(seen, [
    ...['?first', '', '?worker', '?frame'],
    ...['?second', '', '?second', '', '?worker', '?frame'],
  ]);
});

appTest('listeners see the bytes that files and blobs upload', async (lumeth) => {
  const received = [];
  const origin = await serve({
    '/': '<input type=file>',
    '/upload': async (request, response) => {
      const chunks = [];
      for await (const chunk of request) chunks.push(chunk);
      received.push(Buffer.concat(chunks));
      response.writeHead(307, { Location: '/uploaded' }).end();
    },
    '/uploaded': (request, response) => request.resume().on('end', () => response.end()),
  });
  const { contents, protocol, webRequest } = openPage(lumeth);
  const seen = { '/upload': [], '/uploaded': [] };
  webRequest.onBeforeRequest(({ url, uploadData }, callback) => {
    seen[new URL(url).pathname]?.push(uploadData);
    callback({});
  });
  await load(contents, origin);
  const file = path.join(scratch(), 'upload.bin');
  fs.writeFileSync(file, crypto.randomBytes(1 << 20));
  const { root } = await command(contents, 'DOM.getDocument');
  const input = await command(contents, 'DOM.querySelector', { nodeId: root.nodeId, selector: 'input' });
  await command(contents, 'DOM.setFileInputFiles', { nodeId: input.nodeId, files: [file] });

  // What the engine holds in memory it hands over; it keeps a file on disk to itself.
  const onDisk = `document.querySelector('input').files[0]`;
  const inMemory = `new File([await ${onDisk}.arrayBuffer()], 'upload.bin')`;
  const form = (file) => `await (async () => { const form = new FormData(); form.append('text', 'caf\u00e9 \u4e2d');
    form.append('file', ${file}); return form; })()`;
  const cases = [
    [inMemory, 'bytes'],
    [form(inMemory), 'bytes'],
    [`new Blob(['caf\u00e9 \u4e2d\\n'])`, 'bytes'],
    [`new Blob(['\u00e9', new Uint8Array([0, 0xc3, 0x28, 0xe9])])`, 'bytes'],
    [`${onDisk}.slice(1)`, 'bytes'],
    [form(onDisk), 'unknown'],
    [onDisk, 'none'],
    [`new Blob([new Uint8Array(${17 << 20})])`, 'none'],
  ];
  for (const [body, expected] of cases) {
    await evaluate(contents, `(async () => { await fetch('/upload', { method: 'POST', body: ${body} }); })()`);
    const uploads = [seen['/upload'].at(-1), seen['/uploaded'].at(-1)];
    if (expected === 'bytes') {
      for (const upload of uploads) assert.ok(upload[0].bytes.equals(received.at(-1)), body);
    } else {
      assert.deepStrictEqual(uploads, expected === 'none' ? [undefined, undefined] : [[{}], [{}]], body);
    }
  }
  assert.equal(received[0].length, 1 << 20);

  // A handler in place of http is given the same.
  await new Promise((done) => protocol.unregisterProtocol('http', done));
  await new Promise((done) =>
    protocol.registerBufferProtocol('http', ({ uploadData }, respond) => respond(uploadData[0].bytes), done),
  );
  const echoed = await evaluate(
    contents,
    `(async () => {
      const response = await fetch('/echo', { method: 'POST', body: new Blob(['\u00e9', new Uint8Array([0, 0xc3])]) });
      return [...new Uint8Array(await response.arrayBuffer())];
    })()`,
  );
  assert.deepEqual(echoed, [0xc3, 0xa9, 0, 0xc3]);
});

appTest('WebSockets heed answers that are given at once', async (lumeth) => {
  const seen = [];
  const origin = await serve({
    '/': '',
    '/socket': (request, response) => seen.push([request.url, request.headers.own]) && response.end(),
  });
  const { contents, webRequest } = openPage(lumeth);
  await load(contents, origin);
  webRequest.onBeforeRequest(({ url }, callback) => callback({ cancel: url.endsWith('blocked') }));
  webRequest.onBeforeSendHeaders((_, callback) => callback({ requestHeaders: { Own: '1' } }));
  for (const query of ['blocked', 'allowed']) {
    const socket = `new WebSocket('ws://' + location.host + '/socket?${query}')`;
    await evaluate(contents, `new Promise((resolve) => (${socket}.onclose = () => resolve()))`);
  }
  assert.deepStrictEqual(seen, [['/socket?allowed', '1']]);
});

appTest("a listener's Cookie header takes the place of the session's", async (lumeth) => {
  const origin = await serve({ '/': '<script>document.cookie = "jar=1"</script>', '/echo': echo });
  const { contents, webRequest } = openPage(lumeth);
  await load(contents, origin);
  await evaluate(contents, 'document.cookie');
  for (const [change, expected] of [
    [{ Cookie: 'own=1' }, 'own=1'],
    [{ Cookie: undefined }, undefined],
    [{}, 'jar=1'],
  ]) {
    webRequest.onBeforeSendHeaders(({ requestHeaders }, callback) =>
      callback({ requestHeaders: { ...requestHeaders, ...change } }),
    );
    assert.equal(JSON.parse((await xhr(contents, '/echo')).text).headers.cookie, expected);
  }
});

appTest('the headers for one server do not follow its redirect to another', async (lumeth) => {
  const elsewhere = (await serve({ '/echo': echo })).replace('127.0.0.1', 'localhost');
  const origin = await serve({
    '/': '<script>document.cookie = "jar=1"</script>',
    '/away': redirect(`${elsewhere}/echo`),
  });
  const { contents, session, webRequest } = openPage(lumeth);
  await load(contents, origin);
  for (const added of [{ Authorization: 'token', 'User-Agent': 'Secret' }, { Cookie: 'own=1' }]) {
    webRequest.onBeforeSendHeaders({ urls: ['*://127.0.0.1/*'] }, ({ requestHeaders }, callback) =>
      callback({ requestHeaders: { ...requestHeaders, ...added } }),
    );
    await load(contents, `${origin}/away`);
    for (const text of [
      await evaluate(contents, 'document.body.innerText'),
      (await fetchIn(session, `${origin}/away`)).body,
    ]) {
      const { headers } = JSON.parse(text);
      assert.deepStrictEqual([headers.cookie, headers.authorization], [undefined, undefined]);
      assert.match(headers['user-agent'], /^Mozilla/);
    }
  }
});

appTest('with every listener set, events and downloads stream', async (lumeth) => {
  const MB = 1024 * 1024;
  let stream;
  const origin = await serve({
    '/': '',
    '/events': (_, response) => {
      stream = response.writeHead(200, { 'Content-Type': 'text/event-stream' });
      stream.write('data: first\n\n');
    },
    async '/big'(_, response) {
      response.writeHead(200, { 'Content-Type': 'application/zip', 'Content-Length': 300 * MB });
      const chunk = Buffer.alloc(MB);
      for (let i = 0; i < 300; i++) if (!response.write(chunk)) await once(response, 'drain');
      response.end();
    },
  });
  const { contents, webRequest, session } = openPage(lumeth);
  const { ended } = listenToAll(webRequest, {
    onHeadersReceived: ({ responseHeaders }) => ({
      responseHeaders: { ...responseHeaders, 'Content-Security-Policy': ['img-src *'] },
    }),
  });
  await load(contents, origin);
  const next = 'new Promise((resolve) => (source.onmessage = ({ data }) => resolve(data)))';
  assert.equal(await evaluate(contents, `source = new EventSource('/events'); ${next}`), 'first');
  await evaluate(contents, `void (second = ${next})`);
  stream.write('data: second\n\n');
  assert.equal(await evaluate(contents, 'second'), 'second');

  const file = path.join(scratch(), 'big');
  const peak = () => parseInt(/VmHWM:(.*)/.exec(fs.readFileSync('/proc/self/status', 'utf8'))[1]);
  const before = peak();
  const done = new Promise((resolve) =>
    session.once('will-download', (_, item) => {
      item.setSavePath(file);
      item.once('done', (_, state) => resolve(state));
    }),
  );
  contents.loadURL(`${origin}/big`);
  assert.equal(await done, 'completed');
  assert.equal(fs.statSync(file).size, 300 * MB);
  // The sanitizer keeps freed memory aside.
  if (!process.env.ASAN_OPTIONS) assert.ok(peak() - before < 100 * 1024, `Grew by ${peak() - before} kB`);
  assert.equal(names(await ended('/big')), `${HOP} ResponseStarted Completed`);
});

appTest('filters choose requests, and listeners are replaced and removed', async (lumeth) => {
  const origin = await serve({ '/a': '', '/b': '' });
  const { webRequest } = lumeth.session.fromPartition('filters');
  const fetch = (name) => new Promise((done) => webRequest.fetch(`${origin}/${name}`, done));
  const blocked = async () => [!!(await fetch('a')), !!(await fetch('b'))];
  const cancel = (_, callback) => {
    assert.throws(() => callback(), /Insufficient number of arguments/);
    callback({ cancel: true });
    callback({});
  };
  for (const [args, expected] of [
    [[{ urls: ['*://127.0.0.1/a*'] }, cancel], [true, false]],
    [[{ urls: ['*://127.0.0.1/a*', 5] }, cancel], [true, true]],
    [[{ urls: ['*://127.0.0.1/b', 'bad'] }, cancel], [true, true]],
    [[null], [false, false]],
  ]) {
    webRequest.onBeforeRequest(...args);
    assert.deepStrictEqual(await blocked(), expected);
  }
  for (const args of [[], [{}], [undefined], ['text', cancel]]) {
    assert.throws(() => webRequest.onSendHeaders(...args), /Must pass null or a Function/);
  }
});

appTest('listeners, fetch and pages see the response headers alike', async (lumeth) => {
  const lines = ['X-Case', 'a', 'x-CASE', 'b', 'X-Other', 'c'];
  const origin = await serve({ '/': (_, response) => response.writeHead(200, lines).end() });
  const { contents, session, webRequest } = openPage(lumeth);
  const seen = {};
  webRequest.onHeadersReceived(({ responseHeaders }, callback) => {
    seen.onHeadersReceived ??= responseHeaders;
    callback({});
  });
  webRequest.onCompleted(({ responseHeaders }) => (seen.onCompleted ??= responseHeaders));
  contents.on('did-get-response-details', (...args) => (seen.page ??= args.at(-2)));
  await load(contents, origin);
  seen.fetch = (await fetchIn(session, origin)).response.headers;
  for (const [who, headers] of Object.entries(seen)) {
    const ours = Object.entries(headers).filter(([name]) => /^x-/i.test(name));
    assert.deepStrictEqual(ours, [['x-case', ['a', 'b']], ['x-other', ['c']]], who);
  }
});

appTest('cached responses say so, and handleBehaviorChanged brings them back', async (lumeth) => {
  const origin = await serve({
    '/': '<script src=kept.js></script>',
    '/kept.js': (_, response) => response.writeHead(200, { 'Cache-Control': 'max-age=600' }).end(';'),
  });
  const { contents, webRequest } = openPage(lumeth);
  await load(contents, origin);
  const { ended } = listenToAll(webRequest);
  webRequest.handleBehaviorChanged();
  await load(contents, `${origin}/?again`);
  assert.equal((await ended('kept.js')).at(-1).fromCache, true);
});

appTest('pages close, and the application quits, with answers outstanding', async (lumeth) => {
  const seen = [];
  const origin = await serve({ '/': '', '/held': (request) => seen.push(request.url) });
  for (const event of BLOCKING) {
    const { contents, webRequest } = openPage(lumeth, event);
    await load(contents, origin);
    const asked = () =>
      new Promise((resolve) => webRequest[event]({ urls: ['*://*/*?*'] }, (_, late) => resolve(late)));
    const failed = new Promise((resolve) => webRequest.onErrorOccurred(resolve));
    const url = `${origin}/${event === 'onHeadersReceived' ? '' : 'held'}?`;

    const question = asked();
    await evaluate(contents, `void fetch('${url}')`);
    const answer = await question;
    contents.forceClose();
    assert.equal((await failed).error, 'net::ERR_ABORTED');
    answer({});

    for (const start of [
      () => openPage(lumeth, event).contents.loadURL(url),
      () => webRequest.fetch(url, assert.fail),
    ]) {
      await Promise.all([asked(), start()]);
    }
  }
  assert.deepStrictEqual(seen, []);
});

const loadsInTwoSessions = defineTask(async (lumeth) => {
  const origin = await serve({});
  for (const name of ['first', 'second']) await load(openPage(lumeth, name).contents, `${origin}/${name}`);
});

test('one net log has the requests of all sessions', async () => {
  const file = path.join(scratch(), 'log.json');
  await loadsInTwoSessions.run({ args: [`--log-net-log=${file}`] });
  assert.match(fs.readFileSync(file, 'utf8'), /^{"constants".*\/first.*\/second/s);

  const { code, stderr } = await (await loadsInTwoSessions.start({ args: [`--log-net-log=${file}/no`] })).finished;
  assert.equal(code, 0);
  assert.equal(stderr.match(/Could not open file: .*for net logging/g).length, 1);
});
