'use strict';

const assert = require('assert');
const http = require('http');
const path = require('path');
const { fetchText, listen, startProxy, visit } = require('./support/connections');
const { appTest, defineTask, test, writeFiles } = require('./support/harness');
const { evaluate, serve } = require('./support/pages');

const setProxy = (session, config) => new Promise((done) => session.setProxy(config, done));
const resolveProxy = (session, url) => new Promise((done) => session.resolveProxy(url, done));
const pac = (body) => `function FindProxyForURL(url, host) { ${body} }`;
const dataUrl = (script) => `data:,${encodeURIComponent(script)}`;

// The name "site.test" stands for a server that is not on loopback.
const MAPPED = { args: ['--host-resolver-rules=MAP * 127.0.0.1'] };
async function serveDirect() {
  const loopback = await serve({ '/': 'direct' });
  return { loopback, site: loopback.replace('127.0.0.1', 'site.test') };
}

// How a page, a request without one and resolveProxy each say that `url` is reached.
const routes = async (contents, url) => [
  await visit(contents, url),
  await fetchText(contents.session, url),
  await resolveProxy(contents.session, url),
];
const DIRECT = ['direct', 'direct', 'DIRECT'];
const through = (name, proxy) => [name, name, `PROXY ${proxy.host}`];

appTest('rules take effect on a session in use, and on no other', MAPPED, async (lumeth) => {
  const { loopback, site } = await serveDirect();
  const [a, b] = [await startProxy('a'), await startProxy('b')];
  const [page, other] = ['one', 'two'].map((partition) => lumeth.webContents.create({ partition }));
  assert.deepEqual(await routes(page, site), DIRECT);

  await setProxy(page.session, a.host.replace('127.0.0.1', 'localhost'));
  assert.equal(await visit(page, loopback), 'a');
  assert.deepEqual(await routes(other, site), DIRECT);

  page.session.setProxy(a.host, () => {});
  await setProxy(page.session, { proxyRules: `http=${b.host}`, proxyBypassRules: '*.test' });
  assert.deepEqual(await routes(page, loopback), through('b', b));
  assert.deepEqual(await routes(page, site), DIRECT);

  await setProxy(page.session, { proxyRules: '', pacScript: '' });
  assert.deepEqual(await routes(page, loopback), DIRECT);
  assert.throws(() => page.session.setProxy(42, () => {}), TypeError);
});

appTest('a bypass rule fits only the hosts that it names', MAPPED, async ({ webContents }) => {
  const { loopback } = await serveDirect();
  const { port } = new URL(loopback);
  const proxy = await startProxy('proxy');
  const page = webContents.create({});
  await setProxy(page.session, {
    proxyRules: proxy.host,
    proxyBypassRules: `site.test, .below.test:${port}, port.test:1, https://tls.test, 10.0.0.0/8,
      [fd00::1], <local>, bro"ken(`,
  });
  for (const [expected, hosts] of [
    [DIRECT, ['site.test', 'a.below.test', '10.1.1.1', '[fd00::1]', 'intranet', '127.0.0.1']],
    [through('proxy', proxy), ['website.test', 'below.test', 'port.test', 'tls.test', '11.1.1.1']],
  ]) {
    for (const host of hosts) {
      assert.deepEqual(await routes(page, `http://${host}:${port}/`), expected, host);
    }
  }
});

appTest('a proxy that is down makes way for the next', MAPPED, async ({ webContents }) => {
  const { site } = await serveDirect();
  const proxy = await startProxy('proxy');
  const page = webContents.create({});
  for (const [list, outcome] of [
    ['PROXY 127.0.0.1:2', -130],
    [`PROXY 127.0.0.1:2;PROXY ${proxy.host}`, 'proxy'],
    ['PROXY 127.0.0.1:2;DIRECT', 'direct'],
  ]) {
    await setProxy(page.session, dataUrl(pac(`return '${list}'`)));
    assert.deepEqual(await routes(page, site), [outcome, outcome, list]);
  }
});

appTest('a PAC script decides, wherever it comes from', MAPPED, async ({ webContents }) => {
  const { site } = await serveDirect();
  const [a, b] = [await startProxy('a'), await startProxy('b')];
  const scriptFor = (proxy) => pac(`return host == 'site.test' ? 'PROXY ${proxy.host}' : 'DIRECT'`);
  let served = scriptFor(a);
  const origin = await serve({ '/pac': (request, response) => response.end(served) });
  const address = `${origin.replace('127.0.0.1', 'scripts.test')}/pac`;
  const page = webContents.create({});
  assert.equal(await visit(page, site), 'direct');

  await setProxy(page.session, address);
  assert.deepEqual(await routes(page, site), through('a', a));
  // This makes the engine rebuild its network state.
  await new Promise((done) => page.session.clearCache(done));
  assert.equal(await visit(page, site), 'a');
  assert.deepEqual(await routes(page, site.replace('site', 'other')), DIRECT);

  served = scriptFor(b);
  await setProxy(page.session, { pacScript: address, proxyRules: a.host });
  assert.deepEqual(await routes(page, site), through('b', b));

  const folder = writeFiles({ pac: `/*${'.'.repeat(300_000)}*/${scriptFor(a)}` });
  await setProxy(page.session, `file://${path.join(folder, 'pac')}`);
  assert.deepEqual(await routes(page, site), through('a', a));

  await setProxy(page.session, `${address}/missing`);
  assert.deepEqual(await routes(page, site), DIRECT);
});

appTest('PAC scripts have the usual functions and no others', async ({ session }) => {
  const own = session.fromPartition('own');
  for (const condition of [
    `url == 'https://www.site.test/' && dnsDomainIs(host, '.site.test') && !isPlainHostName(host)`,
    `shExpMatch(host, '*.s?te.test') && !shExpMatch('wwwXsite.test', host)`,
    `dnsDomainLevels(host) == 2 && localHostOrDomainIs('www', host)`,
    `isInNet('200.1.2.3', '200.1.0.0', '255.255.0.0')`,
    `!isInNet('1.2.3.4', '1.2.4.0', '255.255.255.0')`,
    `dnsResolve('localhost') == '127.0.0.1' && /^[\\d.]+$/.test(myIpAddress())`,
    `weekdayRange('WED', 'TUE') && timeRange(0, 23, 'GMT') && timeRange(0, 0, 23, 59)`,
    `dateRange(1, 'JAN', 2000, 31, 'DEC', 2999) && dateRange('JAN', 'DEC') && !dateRange(1999)`,
    `typeof require == 'undefined' && typeof process == 'undefined'`,
  ]) {
    await setProxy(own, dataUrl(pac(`return ${condition} ? 'SOCKS5 yes; DIRECT' : 'DIRECT'`)));
    const answer = await resolveProxy(own, 'https://user:secret@www.site.test/private');
    assert.equal(answer, 'SOCKS5 yes:1080;DIRECT', condition);
  }
  await setProxy(own, dataUrl(pac('throw 1')));
  assert.equal(await resolveProxy(own, 'http://site.test/'), 'DIRECT');
  assert.equal(await resolveProxy(own, 'no url'), '');
});

const routesAtStart = defineTask(async ({ webContents }, thenDirect) => {
  const { site } = await serveDirect();
  const page = webContents.create({});
  const atStart = await routes(page, site);
  assert.notEqual(process.env.KDE_SESSION_VERSION, '5');
  if (thenDirect) {
    await setProxy(page.session, '');
    assert.deepEqual(await routes(page, site), DIRECT);
  }
  return atStart;
});

test('a session starts from the switches, or else from the system', async (t) => {
  const [a, b] = [await startProxy('a'), await startProxy('b')];
  t.after(() => [a, b].forEach((proxy) => proxy.close()));
  const viaB = `--proxy-pac-url=${dataUrl(pac(`return 'PROXY ${b.host}'`))}`;
  const kde = writeFiles({
    kioslaverc: `[Proxy Settings]\nProxyType=1\nhttpProxy=http://${b.host.replace(':', ' ')}\n`,
  });
  const system = { http_proxy: a.url };
  for (const [args, env, expected, thenDirect] of [
    [[], system, through('a', a), true],
    [[], { ...system, no_proxy: 'te.test' }, DIRECT],
    [[], { ...system, XDG_CURRENT_DESKTOP: 'KDE', XDG_CONFIG_HOME: kde }, through('b', b)],
    [['--no-proxy-server', `--proxy-server=${b.host}`], system, DIRECT],
    [[`--proxy-server=${a.host}`, viaB], {}, through('a', a), true],
    [[viaB], system, through('b', b)],
    [['--proxy-pac-url=file:///missing'], {}, [-130, -131, '']],
  ]) {
    const options = { args: [...MAPPED.args, ...args], env, input: thenDirect };
    assert.deepEqual(await routesAtStart.run(options), expected, JSON.stringify(options));
  }
});

appTest('emulated conditions hold for one session', async ({ webContents }) => {
  const { loopback } = await serveDirect();
  const [page, other] = ['one', 'two'].map((partition) => webContents.create({ partition }));
  other.session.disableNetworkEmulation();
  await visit(page, loopback);

  page.session.enableNetworkEmulation({ offline: true });
  assert.equal(await evaluate(page, `fetch('/').then(() => 'sent', () => 'failed')`), 'failed');
  assert.equal(await visit(webContents.create({ partition: 'one' }), loopback), -106);
  assert.equal(await fetchText(page.session, loopback), -106);
  assert.equal(await visit(other, loopback), 'direct');

  page.session.enableNetworkEmulation({ latency: 400 });
  for (const ask of [() => visit(page, loopback), () => fetchText(page.session, loopback)]) {
    const start = Date.now();
    assert.equal(await ask(), 'direct');
    assert.ok(Date.now() - start >= 350);
  }

  page.session.enableNetworkEmulation({ offline: true });
  page.session.disableNetworkEmulation();
  assert.equal(await visit(page, loopback), 'direct');
  await new Promise((done) => page.session.clearHostResolverCache(done));
});

appTest('brotli is offered until it is turned off', async ({ webContents }) => {
  const { url } = await listen(
    http.createServer((request, response) => response.end(request.headers['accept-encoding'])),
  );
  const page = webContents.create({});
  for (const enabled of [false, true]) {
    page.session.setEnableBrotli(enabled);
    const offers = [
      await visit(page, url),
      await evaluate(page, `fetch('/').then((response) => response.text())`),
      await fetchText(page.session, url),
    ];
    for (const offer of offers) assert.equal(offer, `gzip, deflate${enabled ? ', br' : ''}`);
  }
});
