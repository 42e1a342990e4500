'use strict';

const assert = require('assert');
const crypto = require('crypto');
const { once } = require('events');
const { makeCertificate, makeHome } = require('./support/certificates');
const { fetchText, serveSecurely, startProxy, visit } = require('./support/connections');
const { appTest, defineTask, test } = require('./support/harness');
const { evaluate, load, serve } = require('./support/pages');
const { until } = require('./support/x11');

const ERR_FAILED = -2;
const ERR_ABORTED = -3;
const ERR_CERT_AUTHORITY_INVALID = -202;

// Runs `body` in a runtime that trusts the server certificate it is given.
function trustingTest(name, body, clients = [], args = []) {
  const task = defineTask(body);
  test(name, async () => {
    const issuer = makeCertificate('Authority', { isAuthority: true });
    const identities = clients.map((client) => makeCertificate(client, { issuer }));
    const input = { ...makeCertificate('Trusted', { issuer }), ca: issuer.cert };
    await task.run({ home: makeHome(issuer, identities), input, args });
  });
}

appTest('a certificate error waits for its answer', async ({ app, webContents }) => {
  const identity = makeCertificate('Own Word');
  const server = await serveSecurely(identity);
  const page = webContents.create({});

  for (const [reply, outcome] of [
    ['deny', ERR_CERT_AUTHORITY_INVALID],
    ['cancel', ERR_ABORTED],
    ['continue', 'secure'],
  ]) {
    const visited = visit(page, server.url);
    const [, source, url, error, certificate, ...rest] = await once(app, 'certificate-error');
    const answer = rest.pop();
    assert.equal(source, page);
    assert.deepEqual(
      [url, error, ...rest],
      [server.url, 'net::ERR_CERT_AUTHORITY_INVALID', 'mainFrame', true, false, false],
    );
    const parsed = new crypto.X509Certificate(identity.cert);
    assert.deepEqual(certificate, {
      data: identity.cert,
      issuerName: 'Own Word',
      subjectName: 'Own Word',
      serialNumber: parsed.serialNumber,
      validStart: Date.parse(parsed.validFrom) / 1000,
      validExpiry: Date.parse(parsed.validTo) / 1000,
      fingerprint: `sha256/${crypto.createHash('sha256').update(parsed.raw).digest('base64')}`,
    });

    await visit(webContents.create({}), await serve({ '/': 'meanwhile' }));
    assert.deepEqual(server.paths, []);
    assert.throws(() => answer('perhaps'), TypeError);
    answer(reply);
    answer(reply === 'continue' ? 'cancel' : 'continue');
    assert.equal(await visited, outcome);
  }
});

appTest('a certificate error of a subresource names its type', async ({ app, webContents }) => {
  const server = await serveSecurely(makeCertificate('Own Word'));
  const page = webContents.create({});
  await visit(page, await serve({ '/': '' }));
  const types = [];
  app.on('certificate-error', (...args) => {
    types.push(args[5]);
    args.at(-1)('continue');
  });
  assert.equal(await evaluate(page, `fetch('${server.url}').then((r) => r.text())`), 'secure');
  assert.deepEqual(types, ['xhr']);
});

trustingTest('a verify procedure stops even a trusted site', async ({ webContents }, trusted) => {
  const server = await serveSecurely(trusted);
  const [page, other] = ['one', 'two'].map((partition) => webContents.create({ partition }));
  const asked = new Set();
  page.session.setCertificateVerifyProc((host, certificate, answer) => {
    asked.add(`${host} ${certificate.subjectName} ${certificate.issuerName}`);
    setImmediate(() => [false, true].forEach((accepted) => answer(accepted)));
  });
  assert.throws(() => page.session.setCertificateVerifyProc(42), /Must pass null or function/);

  assert.equal(await visit(page, server.url), ERR_FAILED);
  assert.equal(await fetchText(page.session, server.url), ERR_FAILED);
  assert.deepEqual([...asked], ['127.0.0.1 Trusted Authority']);
  assert.deepEqual(server.paths, []);

  assert.equal(await visit(other, server.url), 'secure');
  page.session.setCertificateVerifyProc(null);
  assert.equal(await visit(page, server.url), 'secure');
});

appTest('a verify procedure admits a site only while it is set', async ({ app, webContents }) => {
  const server = await serveSecurely(makeCertificate('Own Word'));
  const page = webContents.create({});
  let errors = 0;
  app.on('certificate-error', (...args) => {
    ++errors;
    args.at(-1)('deny');
  });

  page.session.setCertificateVerifyProc((host, certificate, answer) => answer(true));
  assert.equal(await visit(page, server.url), 'secure');
  assert.equal(await fetchText(page.session, server.url), 'secure');
  assert.equal(errors, 0);

  page.session.setCertificateVerifyProc(null);
  assert.equal(await visit(page, server.url), ERR_CERT_AUTHORITY_INVALID);
  assert.equal(errors, 1);
  assert.equal(await fetchText(page.session, server.url), ERR_CERT_AUTHORITY_INVALID);
});

appTest('verification logs in at a proxy', async ({ app, session, webContents }) => {
  const server = await serveSecurely(makeCertificate('Own Word'));
  const proxy = await startProxy('proxy', 'ann:secret');
  const own = session.fromPartition('own');
  await new Promise((done) => own.setProxy(proxy.host, done));
  app.on('login', (event, source, request, { isProxy, scheme, realm }, answer) => {
    assert.deepEqual([isProxy, scheme, realm], [true, 'basic', 'gate']);
    answer('ann', 'secret');
  });
  own.setCertificateVerifyProc((host, certificate, answer) => answer(proxy.tunnels.length > 0));
  assert.equal(await visit(webContents.create({ partition: 'own' }), server.url), 'secure');
  assert.equal(await fetchText(own, server.url), 'secure');
});

trustingTest(
  'the first client certificate is sent, unless a listener chooses',
  async ({ app, webContents }, trusted) => {
    const server = await serveSecurely(
      { ...trusted, requestCert: true },
      ({ socket }) => socket.getPeerCertificate().subject.CN,
    );
    for (const choice of [0, 1]) {
      const page = webContents.create({ partition: `session ${choice}` });
      page.session.setCertificateVerifyProc((host, certificate, answer) => answer(true));
      let offered;
      app.once('select-client-certificate', (event, source, host, candidates, answer) => {
        assert.deepEqual([source === page, host], [true, server.host]);
        offered = candidates.map((candidate) => candidate.subjectName);
        if (choice > 0) event.preventDefault();
        setImmediate(answer, candidates[1]);
      });
      assert.equal(await visit(page, server.url), offered[choice]);
      assert.deepEqual(offered.sort(), ['Ann', 'Bob']);
    }
  },
  ['Ann', 'Bob'],
);

appTest(
  'switches admit any certificate and take cipher suites away',
  { args: ['--ignore-certificate-errors', '--cipher-suite-blacklist=0xC02B, 47'] },
  async ({ webContents }) => {
    const identity = { ...makeCertificate('Own Word'), maxVersion: 'TLSv1.2' };
    const page = webContents.create({});
    for (const [bits, outcome] of [['256-GCM-SHA384', 'string'], ['128-GCM-SHA256', 'number']]) {
      const { url } = await serveSecurely({ ...identity, ciphers: `ECDHE-ECDSA-AES${bits}` });
      assert.equal(typeof (await fetchText(page.session, url)), outcome);
      assert.equal(await visit(page, url), 'secure');
    }
  },
);

appTest('pages may close and the application quit with answers outstanding', async (lumeth) => {
  const server = await serveSecurely(makeCertificate('Own Word'));
  const errorOf = async (page) => {
    page.loadURL(server.url);
    return (await once(lumeth.app, 'certificate-error')).at(-1).bind(null, 'continue');
  };
  const verificationOf = (page) =>
    new Promise((resolve) => {
      page.session.setCertificateVerifyProc((...args) => resolve(args.at(-1).bind(null, true)));
      page.loadURL(server.url);
    });

  for (const question of [errorOf, verificationOf]) {
    const create = () => lumeth.webContents.create({ partition: question.name });
    const page = create();
    const answer = await question(page);
    page.forceClose();
    await visit(create(), await serve({ '/': '' }));
    answer();
    await question(create());
  }
  assert.deepEqual(server.paths, []);
});

trustingTest(
  'the security style falls with what a secure page takes in',
  async ({ webContents }, identity) => {
    // Loopback itself counts as secure.
    const plain = (await serve({})).replace('127.0.0.1', 'plain.test');
    const server = await serveSecurely(identity);
    const page = webContents.create({ allowRunningInsecureContent: true });
    const styleAfter = async (action) =>
      (await Promise.all([once(page, 'security-style-changed'), action()]))[0][1];

    assert.equal(await styleAfter(() => load(page, server.url)), 'secure');
    // The engine would ask for a plain `src` by https.
    const image = `new Image().srcset = '${plain}'`;
    assert.equal(await styleAfter(() => evaluate(page, image)), 'passive-mixed-content');
    const script = `document.head.appendChild(document.createElement('script')).src = '${plain}'`;
    assert.equal(await styleAfter(() => evaluate(page, script)), 'broken');
  },
  [],
  ['--host-resolver-rules=MAP plain.test 127.0.0.1'],
);

trustingTest(
  'a secure page tells of the plain scripts that it runs, or that are kept from it',
  async ({ webContents }, identity) => {
    const plain = (await serve({ '/x.js': 'document.title = "ran"' })).replace('127.0.0.1', 'plain.test');
    const server = await serveSecurely(identity);
    const script = `new Promise((resolve) => {
      const script = document.head.appendChild(document.createElement('script'));
      script.onload = script.onerror = resolve;
      script.src = '${plain}/x.js';
    })`;
    const reports = async (options) => {
      const page = webContents.create(options);
      const heard = [];
      for (const name of ['did-run-insecure-content', 'did-block-run-insecure-content'])
        page.on(name, (event, details) => heard.push([name, details]));
      await load(page, server.url);
      await evaluate(page, script);
      await until(() => heard.length > 0);
      return [heard, await evaluate(page, 'document.title')];
    };
    const url = `${plain}/x.js`;
    assert.deepStrictEqual(await reports({}), [[['did-block-run-insecure-content', [url]]], '']);
    assert.deepStrictEqual(await reports({ allowRunningInsecureContent: true }), [
      [['did-run-insecure-content', [url]]],
      'ran',
    ]);
  },
  [],
  ['--host-resolver-rules=MAP plain.test 127.0.0.1'],
);
