'use strict';

const assert = require('assert');
const { once } = require('events');
const { defineApp, appTest, test } = require('./support/harness');
const { evaluate, load, serve } = require('./support/pages');
const { openPrivileged } = require('./support/privileged');
const { echo, fetchIn, loadFailure, openPage, xhr } = require('./support/requests');
const { until } = require('./support/x11');

const call = (protocol, method, ...args) =>
  new Promise((resolve) => protocol[method](...args, (result) => resolve(result?.message ?? result)));

const textOf = (contents) => evaluate(contents, 'document.body.textContent');

appTest('schemes are registered and removed in one session', async ({ session }) => {
  const { protocol } = session.fromPartition('own');
  const handler = () => {};
  for (const [method, args, expected] of [
    ['registerStringProtocol', ['mine', handler], null],
    ['registerBufferProtocol', ['mine', handler], 'The scheme has been registered'],
    ['registerHttpProtocol', ['http', handler], 'The scheme has been registered'],
    ['registerStringProtocol', ['chrome-extension', handler], 'The scheme has been registered'],
    ['isProtocolHandled', ['mine'], true],
    ['unregisterProtocol', ['about'], 'Failed to manipulate protocol factory'],
    ['unregisterProtocol', ['mine'], null],
    ['unregisterProtocol', ['mine'], 'The scheme has not been registered'],
    ['unregisterProtocol', ['http'], null],
    ['isProtocolHandled', ['http'], false],
  ]) {
    assert.strictEqual(await call(protocol, method, ...args), expected, `${method} ${args[0]}`);
  }
  assert.equal(await call(session.fromPartition('other').protocol, 'isProtocolHandled', 'http'), true);
});

appTest('each kind of handler reads its answers', async ({ session }) => {
  const origin = await serve({ '/echo': echo, '/empty': (_, r) => r.writeHead(204).end() });
  const own = session.fromPartition('own');
  let answer;
  for (const kind of ['String', 'Buffer']) {
    own.protocol[`register${kind}Protocol`](kind.toLowerCase(), (_, respond) => respond(...answer));
  }
  const ask = (url, ...args) => {
    answer = args;
    return fetchIn(own, url, { method: 'post', headers: { 'X-Own': '1' } });
  };
  const data = Buffer.from('bytes');
  for (const [args, expected] of [
    [['string:a', 'text'], [200, undefined, 'text']],
    [['string:a', { mimeType: 'a/b', data: 'text' }], [200, 'a/b', 'text']],
    [['string:a', { mimeType: 'a/b\r\nX: 1' }], [200, undefined, '']],
    [['string:a', 1.5], [200, undefined, '']],
    [['buffer:a.css', data], [200, 'text/css', 'bytes']],
    [['buffer:a.css?query', { data }], [200, undefined, 'bytes']],
    [['string:a', { error: -6 }], -6],
    [['string:a', -105], -105],
    [['string:a', -1], -2],
    [['string:a', { error: 7 }], -2],
    [['string:a'], -11],
    [['buffer:a', { data: 'text' }], -11],
  ]) {
    const { error, response, body } = await ask(...args);
    const got = error?.errorCode ?? [response.statusCode, response.headers['content-type']?.[0], body];
    assert.deepStrictEqual(got, expected, String(args));
  }

  own.protocol.registerHttpProtocol('relay', (_, respond) => respond(...answer));
  const relay = (description) => ask('relay:a', description);
  const uploadData = { contentType: 'text/x', data: 'up' };
  const heard = [];
  own.webRequest.onSendHeaders(({ url }) => heard.push(new URL(url).search));
  const { method, body, headers } = JSON.parse((await relay({ url: `${origin}/echo?own`, uploadData })).body);
  assert.deepStrictEqual([method, body, headers['x-own']], ['POST', 'up', '1']);
  assert.equal((await relay({ url: `${origin}/empty?apart`, session: null })).response.statusCode, 204);
  assert.deepStrictEqual(heard, ['?own']);
  for (const [description, code] of [
    ['text', -11],
    [{ url: 'no url' }, -300],
    [{ url: 'http://127.0.0.1:2/' }, -102],
  ]) {
    assert.equal((await relay(description)).error.errorCode, code);
  }
});

appTest('a relay counts as a redirect, so a handler cannot nest without end', async (lumeth) => {
  const origin = await serve({ '/': '<p>reached' });
  const resident = () => (lumeth.app.sendMemoryPressureAlert(), process.memoryUsage().rss);
  const { contents, protocol, session } = openPage(lumeth);
  await load(contents, origin);
  const before = resident();
  // "rel:N" relays N more times before it reaches the server; "rel:b" never does.
  protocol.registerHttpProtocol('rel', ({ url }, respond) => {
    const left = Number(url.slice(4));
    respond({ url: left > 0 ? `rel:${left - 1}` : Number.isNaN(left) ? 'rel:b' : origin });
  });
  for (const [url, failure] of [
    ['rel:19', undefined],
    ['rel:20', -310],
    ['rel:b', -310],
  ]) {
    assert.equal(await loadFailure(contents, url), failure, url);
    if (!failure) assert.equal(await textOf(contents), 'reached');
    assert.equal((await fetchIn(session, url)).error?.errorCode, failure, url);
  }
  contents.destroy();
  // The sanitizer keeps freed memory aside.
  if (!process.env.ASAN_OPTIONS) await until(() => resident() < 1.1 * before);
});

appTest('custom schemes serve pages, or fail them with the exact error', async (lumeth) => {
  const origin = await serve({ '/': '<p>relayed' });
  const { contents, protocol, webRequest } = openPage(lumeth);
  await load(contents, origin);
  const requests = [];
  protocol.registerStringProtocol('string', (request, respond) => {
    requests.push(request);
    const code = Number(request.url.split(':')[1]);
    if (request.url.endsWith('bare')) return respond('<p>guessed');
    respond(code ? { error: code } : { mimeType: 'text/html', charset: 'utf-8', data: '<p>é' });
  });
  protocol.registerBufferProtocol('buffer', (_, respond) => respond(Buffer.from('<p>bytes')));
  protocol.registerHttpProtocol('relay', (_, respond) => respond({ url: origin }));
  const pages = { 'string:a': 'é', 'string:bare': 'guessed', 'buffer:a.html': 'bytes', 'relay:a': 'relayed' };
  for (const [url, text] of Object.entries(pages)) {
    await load(contents, url);
    assert.deepStrictEqual([contents.getURL(), await textOf(contents)], [url, text]);
  }
  assert.deepStrictEqual(requests[0], { method: 'GET', url: 'string:a', referrer: '' });
  assert.equal(requests.length, 2);
  for (const code of [-6, -11, -105]) assert.equal(await loadFailure(contents, `string:${code}`), code);

  webRequest.onBeforeRequest(({ url, resourceType }, callback) =>
    callback({ cancel: resourceType === 'mainFrame' && url === 'string:a' }),
  );
  assert.equal(await loadFailure(contents, 'string:a'), -20);
  protocol.unregisterProtocol('http');
  assert.equal(await loadFailure(contents, origin), -302);
  protocol.registerStringProtocol('http', (_, respond) => respond({ mimeType: 'text/html', data: 'ours' }));
  await load(contents, origin);
  assert.equal(await textOf(contents), 'ours');
});

const standardScheme = defineApp(async (lumeth) => {
  const { app, protocol: schemes } = lumeth;
  schemes.registerStandardSchemes(['site', 'Not a scheme']);
  await once(app, 'ready');
  assert.throws(() => schemes.registerStandardSchemes([]), /should be called before app is ready/);
  assert.deepStrictEqual(schemes.getStandardSchemes(), ['site', 'Not a scheme']);

  const MB = 1024 * 1024;
  let stream;
  const origin = await serve({
    '/dir/': '<script src=../a.js></script><form method=post action=/echo><input name=a value=1>',
    '/a.js': (_, response) => response.end('ran = location.origin'),
    '/echo': echo,
    '/big': (_, response) => response.end(Buffer.alloc(70 * MB, 'x')),
    '/slow': (_, response) => {
      stream = response.writeHead(200, { 'Content-Type': 'text/event-stream' });
      stream.write('first');
    },
  });
  const { contents, protocol } = openPage(lumeth);
  protocol.registerHttpProtocol('site', ({ url, uploadData }, respond) =>
    respond({
      url: origin + new URL(url).pathname,
      uploadData: { contentType: 'text/plain', data: String(uploadData?.[0].bytes) },
    }),
  );
  await load(contents, 'site://host/dir/');
  assert.equal(await evaluate(contents, 'ran'), 'site://host');
  assert.equal((await xhr(contents, '/missing')).status, 404);
  const lengthAt = (url, event) =>
    evaluate(
      contents,
      `new Promise((resolve) => {
        const r = new XMLHttpRequest();
        r.${event} = () => resolve(r.response.length);
        r.open('GET', '${url}');
        r.send();
      })`,
    );
  assert.equal(await lengthAt('/big', 'onloadend'), 70 * MB);
  assert.equal(await lengthAt('/slow', 'onprogress'), 'first'.length);

  // Leaving the page ends the stream.
  const left = Promise.all([once(stream, 'close'), once(contents, 'did-stop-loading')]);
  await evaluate(contents, 'document.forms[0].submit()');
  await left;
  assert.equal(JSON.parse(await textOf(contents)).body, 'a=1');
  app.exit(0);
});

test('a standard scheme has origins, statuses, uploads and streams', async () => {
  const { code, stderr } = await standardScheme.run();
  assert.equal(code, 0, stderr);
});

appTest("a web site's handler gets the URLs of its scheme", async (lumeth) => {
  const origin = await serve({ '/compose': 'compose' });
  const location = `${origin}/compose?to=%s`;
  const { contents, protocol } = openPage(lumeth);
  protocol.registerNavigatorHandler('MAILTO', location);
  assert.deepStrictEqual(protocol.getNavigatorHandlers(), [{ protocol: 'mailto', location }]);
  await load(contents, 'mailto:a@b.test');
  assert.equal(contents.getURL(), `${origin}/compose?to=mailto%3Aa%40b.test`);

  protocol.unregisterNavigatorHandler('mailto', origin);
  assert.ok(protocol.isNavigatorProtocolHandled('mailto'));
  protocol.unregisterNavigatorHandler('mailto', location);
  assert.ok(!protocol.isNavigatorProtocolHandled('mailto'));
});

appTest('a document that is open gets new schemes and keeps the network', async (lumeth) => {
  const origin = await serve({ '/': 'web' });
  const { contents, protocol } = openPage(lumeth);
  await load(contents, origin);

  await call(protocol, 'registerStringProtocol', 'late', (_, respond) => respond('got = 1'));
  assert.equal((await xhr(contents, '/')).text, 'web');
  const script = `new Promise((onload, onerror) => document.head.append(
    Object.assign(document.createElement('script'), { src: 'late://a', onload, onerror })))`;
  assert.equal(await evaluate(contents, `${script}.then(() => got)`), 1);

  await call(protocol, 'unregisterProtocol', 'late');
  assert.equal((await xhr(contents, '/')).text, 'web');
});

appTest('open pages reach the network as soon as a change of schemes completes', async (lumeth) => {
  const origin = await serve({
    '/data': (_, response) =>
      response
        .writeHead(200, { 'Access-Control-Allow-Origin': '*', 'Cache-Control': 'no-store' })
        .end('data'),
  });
  const web = lumeth.webContents.create({});
  await load(web, origin);
  const { run } = await openPrivileged();
  const { protocol } = lumeth.session.fromPartition('');
  const pages = {
    web: (url) => evaluate(web, `fetch('${url}').then((r) => r.text(), String)`),
    privileged: (url) => run((src) => fetch(src).then((r) => r.text(), String), url),
  };
  const fetchAll = (when) =>
    Object.entries(pages).map(async ([page, get]) => [page, when, await get(`${origin}/data`)]);

  for (let round = 0; round < 20; round++) {
    const change =
      round % 2
        ? (done) => protocol.unregisterProtocol('notes', done)
        : (done) => protocol.registerStringProtocol('notes', () => {}, done);
    let meanwhile;
    const inside = await new Promise((resolve) => {
      change(() => resolve(fetchAll('inside done')));
      // The application's messages to a page wait for the change as well.
      meanwhile = pages.privileged(`${origin}/data`).then((text) => ['privileged', 'at once', text]);
    });
    for (const result of await Promise.all([meanwhile, ...inside, ...fetchAll('after done')]))
      assert.deepEqual(result, [...result.slice(0, 2), 'data'], `round ${round}`);
  }
});

appTest('pages close, and the application quits, before handlers answer', async (lumeth) => {
  const { contents, protocol, session } = openPage(lumeth);
  let onAsked;
  protocol.registerStringProtocol('slow', (_, respond) => onAsked(respond));
  const asked = (start) => new Promise((resolve) => start((onAsked = resolve)));
  const respond = await asked(() => contents.loadURL('slow:a'));
  const failed = new Promise((resolve) => session.webRequest.onErrorOccurred(resolve));
  contents.forceClose();
  assert.equal((await failed).error, 'net::ERR_ABORTED');
  respond('late');

  await asked(() => openPage(lumeth).contents.loadURL('slow:b'));
  await asked(() => openPage(lumeth).contents.loadURL('data:text/html,<img src=slow:c>'));
  await asked(() => fetchIn(session, 'slow:d'));
});
