'use strict';

const assert = require('assert');
const http = require('http');
const { makeCertificate } = require('./support/certificates');
const { fetchText, listen, serveSecurely, startProxy, visit } = require('./support/connections');
const { appTest } = require('./support/harness');
const { evaluate, load, serve } = require('./support/pages');

// Shows the credentials that it is given; "/open" needs none.
const serveGuarded = () =>
  listen(
    http.createServer(({ url, headers: { authorization } }, response) => {
      if (authorization) return response.end(Buffer.from(authorization.slice(6), 'base64'));
      if (url !== '/open') response.writeHead(401, { 'WWW-Authenticate': 'Basic realm="vault"' });
      response.end('refused');
    }),
  );

const nextLogin = (app) =>
  new Promise((resolve) => {
    app.once('login', (event, ...args) => {
      event.preventDefault();
      resolve(args);
    });
  });

appTest('a login answered later sends the credentials', async ({ app, webContents }) => {
  const server = await serveGuarded();
  const page = webContents.create({});
  await visit(page, `${server.url}open`);

  app.removeAllListeners();
  const login = nextLogin(app);
  const post = `fetch('/', { method: 'POST', body: 'hi' }).then((response) => response.text())`;
  const fetched = evaluate(page, post);
  const [source, request, challenge, answer] = await login;
  assert.equal(source, page);
  assert.deepEqual(request, {
    method: 'POST',
    url: server.url,
    referrer: `${server.url}open`,
    uploadData: [{ bytes: Buffer.from('hi') }],
  });
  const { port } = server.address();
  const host = '127.0.0.1';
  assert.deepEqual(challenge, { isProxy: false, scheme: 'basic', host, port, realm: 'vault' });

  await visit(webContents.create({}), `${server.url}open`);
  answer('ann', 'secret');
  answer('bob', 'second');
  assert.equal(await fetched, 'ann:secret');
});

appTest('a login that is not taken or not complete is refused', async ({ app, webContents }) => {
  const server = await serveGuarded();
  const page = webContents.create({});
  assert.equal(await visit(page, server.url), 'refused');

  app.once('login', (...args) => setImmediate(args.at(-1), 'too', 'late'));
  assert.equal(await visit(page, server.url), 'refused');

  nextLogin(app).then((args) => args.at(-1)('ann'));
  assert.equal(await visit(page, server.url), 'refused');
});

appTest('the login for a proxy serves the whole session', async ({ app, webContents }) => {
  const proxy = await startProxy('admitted', 'ann:secret');
  const page = webContents.create({});
  await new Promise((done) => page.session.setProxy(proxy.host, done));

  const login = nextLogin(app);
  const visited = visit(page, 'http://site.test/');
  const [, , { isProxy, host, port }, answer] = await login;
  assert.deepEqual([isProxy, `${host}:${port}`], [true, proxy.host]);
  answer('ann', 'secret');
  assert.equal(await visited, 'admitted');
  assert.equal(await fetchText(page.session, 'http://site.test/'), 'admitted');
});

appTest('pages may close and the application quit during a login', async ({ app, webContents }) => {
  const server = await serveGuarded();
  const loginOf = async (page) => {
    const login = nextLogin(app);
    page.loadURL(server.url);
    return (await login).at(-1);
  };
  const page = webContents.create({});
  const answer = await loginOf(page);
  page.forceClose();
  await visit(webContents.create({}), `${server.url}open`);
  answer('ann', 'secret');
  await loginOf(webContents.create({ partition: 'other' }));
});

appTest('requests that no page makes log in to servers and proxies', async ({ app, session }) => {
  const server = await serveGuarded();
  const proxy = await startProxy('admitted', 'ann:secret');
  const proxied = session.fromPartition('proxied');
  await new Promise((done) => proxied.setProxy(proxy.host, done));
  const fetchIn = (own, url, options = {}) =>
    new Promise((resolve) => {
      own.webRequest.fetch(url, options, (error, response, body) =>
        resolve([response.statusCode, body]),
      );
    });
  const cases = [
    { own: session.fromPartition('plain'), url: server.url, isProxy: false, host: server.host },
    // A proxy that refuses the credentials is asked about again.
    { own: proxied, url: 'http://site.test/', isProxy: true, host: proxy.host, tries: 2 },
  ];
  for (const { own, url, isProxy, host, tries = 1 } of cases) {
    const refused = nextLogin(app).then((args) => args.at(-1)());
    const [refusal] = await fetchIn(own, url);
    assert.equal(refusal, isProxy ? 407 : 401);

    const login = nextLogin(app);
    const fetched = fetchIn(own, url, { method: 'post', payload: 'hi', payload_content_type: 'text/plain' });
    const [source, request, challenge, answer] = await login;
    assert.equal(source, null);
    assert.deepEqual(request, { method: 'POST', url, referrer: '', uploadData: [{ bytes: Buffer.from('hi') }] });
    assert.deepEqual([challenge.isProxy, `${challenge.host}:${challenge.port}`], [isProxy, host]);
    assert.equal(challenge.realm, isProxy ? 'gate' : 'vault');
    if (tries > 1) answer('ann', 'wrong');
    (tries > 1 ? (await nextLogin(app)).at(-1) : answer)('ann', 'secret');
    assert.deepEqual(await fetched, [200, isProxy ? 'admitted' : 'ann:secret']);
    await refused;
  }
});

appTest(
  'a tunnel for a request that no page makes logs in at the proxy',
  { args: ['--ignore-certificate-errors'] },
  async ({ app, session }) => {
    const server = await serveSecurely(makeCertificate('Own Word'));
    const proxy = await startProxy('proxy', 'ann:secret');
    const own = session.fromPartition('own');
    await new Promise((done) => own.setProxy(proxy.host, done));
    const ERR_TUNNEL_CONNECTION_FAILED = -111;
    for (const [credentials, expected] of [[[], ERR_TUNNEL_CONNECTION_FAILED], [['ann', 'secret'], 'secure']]) {
      const login = nextLogin(app);
      const fetched = fetchText(own, server.url);
      const [source, , { isProxy, host, port }, answer] = await login;
      assert.deepEqual([source, isProxy, `${host}:${port}`], [null, true, proxy.host]);
      answer(...credentials);
      assert.equal(await fetched, expected);
    }
    assert.deepEqual(proxy.tunnels, [server.host]);
  },
);

appTest("a shared worker's requests ask for credentials too", async ({ app, webContents }) => {
  const origin = await serve({
    '/': '',
    '/shared.js': (_, response) =>
      response.writeHead(200, { 'Content-Type': 'text/javascript' }).end(`
        onconnect = ({ ports: [port] }) => (port.onmessage = () =>
          fetch('/secret').then((response) => response.text()).then((text) => port.postMessage(text)));
      `),
    '/secret': ({ headers: { authorization } }, response) => {
      if (authorization) return response.end(Buffer.from(authorization.slice(6), 'base64'));
      response.writeHead(401, { 'WWW-Authenticate': 'Basic realm="shared"' }).end('refused');
    },
  });
  const page = webContents.create({});
  await load(page, origin);
  // A shared worker that started before the first login hook is not heard by it.
  let login = nextLogin(app);
  await evaluate(page, `const worker = new SharedWorker('shared.js');
    var ask = () => new Promise((resolve) => {
      worker.port.onmessage = ({ data }) => resolve(data);
      worker.port.postMessage('');
    })`);
  for (const [credentials, expected] of [[[], 'refused'], [['ann', 'secret'], 'ann:secret']]) {
    const text = evaluate(page, 'ask()');
    const [source, { url }, { realm }, answer] = await login;
    login = nextLogin(app);
    assert.deepEqual([source, url, realm], [null, `${origin}/secret`, 'shared']);
    answer(...credentials);
    assert.equal(await text, expected);
  }
});
