'use strict';

const assert = require('assert/strict');
const { EventEmitter, on, once } = require('events');
const { pack } = require('./support/archives');
const { appTest, defineTask, test, writeFiles } = require('./support/harness');
const { command, evaluate, load, serve } = require('./support/pages');
const { openPrivileged } = require('./support/privileged');
const { until, xdotool } = require('./support/x11');

const serveArchive = defineTask(async ({ BrowserWindow, ipc }, archive) => {
  const window = new BrowserWindow({ show: false });
  const url = `chrome://halvek${archive}/a%20b/index.html?query#fragment`;
  window.loadURL(url);
  const [, ...seen] = await once(ipc, 'seen');
  assert.equal(window.webContents.getURL(), url);
  return seen;
});

test('a privileged page, its modules and its data come out of an archive', async () => {
  const folder = writeFiles({
    'a b/index.html': `<meta http-equiv="Content-Security-Policy" content="default-src 'self'">
                       <script type="module" src="page.js"></script>`,
    'a b/page.js': `
      const [data, missing] = await Promise.all([fetch('../data.json'), fetch('missing.txt')]);
      chrome.ipcRenderer.send('seen', data.headers.get('Content-Type'), await data.json(),
                              await missing.text(), chrome.ipcRenderer.sendSync('unheard'));`,
    'data.json': '{"a":1}',
  });
  assert.deepEqual(await serveArchive.run({ input: pack(folder) }), [
    'application/json',
    { a: 1 },
    '',
    null,
  ]);
});

appTest('a privileged page has what the feature tables give it', async ({ session }) => {
  const { run } = await openPrivileged({}, { webPreferences: { images: false } });
  const globals = await run(() => ({
    process,
    namespaces: ['ipcRenderer', 'webFrame', 'remote', 'contentSettings', 'tabs'].filter(
      (name) => chrome[name],
    ),
    remote: Object.keys(chrome.remote),
    url: [
      quarn.url.parse('http://A.test:81/').host,
      quarn.url.new('http://a.test/').resolve('b').spec(),
    ],
    settings: [chrome.contentSettings.get('images'), chrome.contentSettings.get()],
  }));
  assert.deepEqual(globals, {
    process: { type: 'renderer', version: '7.9.0', platform: 'linux', platformVersion: '' },
    namespaces: ['ipcRenderer', 'webFrame', 'remote', 'contentSettings'],
    remote: ['getCurrentWindow'],
    url: ['a.test:81', 'http://a.test/b'],
    settings: ['block', {}],
  });

  session.fromPartition('').userPrefs.setDictionaryPref('content_settings', {
    autoplay: [{ primaryPattern: 'chrome://halvek', setting: 'block' }],
    cookies: [{ primaryPattern: 'elsewhere.test', setting: 'block' }],
  });
  assert.deepEqual(await run(() => chrome.contentSettings.get()), {
    autoplay: 'block',
    cookies: 'allow',
  });
});

appTest('webFrame runs scripts, sets globals and zooms', async () => {
  const { run } = await openPrivileged();
  const globals = await run(async () => {
    globalThis.a = { number: 1 };
    for (const name of ['a.b', 'a.number.c', 'a.missing.d']) chrome.webFrame.setGlobal(name, 2);
    const gesture = await new Promise((resolve) => {
      globalThis.resolve = resolve;
      chrome.webFrame.executeJavaScript('resolve(navigator.userActivation.isActive)');
    });
    return [a, gesture];
  });
  assert.deepEqual(globals, [{ b: 2, number: 1 }, true]);

  // The first page of the first window that a runtime opens gets a resize that changes nothing,
  // a moment after it starts, and that may still come after the calls: their effect is the resize
  // that changes the zoom or the scale.
  const zoomAfter = (calls) =>
    run(async (calls) => {
      const zoom = () => [devicePixelRatio.toFixed(2), visualViewport.scale];
      const before = String(zoom());
      const zoomed = new Promise((resolve) => {
        visualViewport.onresize = () => String(zoom()) !== before && resolve(zoom());
      });
      for (const [name, ...args] of calls) chrome.webFrame[name](...args);
      return zoomed;
    }, calls);
  const bad = [
    ['setZoomLevel', 0.5],
    ['setZoomLevel', '1'],
    ['setZoomLevel', 1, 1],
    ['setZoomLevelLimits', 1, 0],
  ];
  assert.deepEqual(await zoomAfter([['setZoomLevel', 2], ...bad]), ['1.44', 1]);
  assert.deepEqual(
    await zoomAfter([
      ['setZoomLevelLimits', 0, 1],
      ['setZoomLevel', 3],
    ]),
    ['1.20', 1],
  );
  assert.deepEqual(await zoomAfter([['setPageScaleLimits', 2, 3]]), ['1.20', 2]);
});

appTest('reports the cursor that the page asks for', async () => {
  const { window, contents, run } = await openPrivileged();
  const { x, y } = window.getContentBounds();
  let step = 0;
  const cursorFor = async (style, name) => {
    await run(
      (style) => (document.documentElement.style = `height: 100%; cursor: ${style}`),
      style,
    );
    const changes = on(contents, 'cursor-changed');
    await xdotool('mousemove', x + 100 + step++, y + 100);
    for await (const [, ...args] of changes) if (args[0] === name) return args;
  };
  assert.deepEqual(await cursorFor('pointer', 'pointer'), ['pointer']);

  const svg = `<svg xmlns='http://www.w3.org/2000/svg' width='16' height='8'/>`;
  const [, image, ...rest] = await cursorFor(
    `url("data:image/svg+xml,${svg}") 3 4, auto`,
    'custom',
  );
  assert.deepEqual(image.getSize(), { width: 16, height: 8 });
  assert.deepEqual(rest, [1, { width: 16, height: 8 }, { x: 3, y: 4 }]);
});

// Runs in a web page, tries every way to the secrets, and reports what it got.
function attack(folders) {
  const got = [];
  const add = (tag, properties) =>
    document.body.appendChild(Object.assign(document.createElement(tag), properties));

  const isSandboxed = origin === 'null';
  for (const world of isSandboxed ? [window] : [window, add('iframe').contentWindow]) {
    const names = Object.getOwnPropertyNames(world);
    got.push(...names.filter((name) => /halvek|quarn|^process$|^qt$/i.test(name)));
    got.push(...['ipcRenderer', 'remote', 'webFrame'].filter((name) => world.chrome?.[name]));
  }
  for (const folder of folders) add('iframe', { src: `${folder}/secret.html` });
  const fetches = [];
  for (const url of folders.flatMap((folder) => [folder, `/redirect?${folder}`])) {
    add('script', { src: `${url}/secret.js`, onload: () => got.push(`script ${url}`) });
    open(`${url}/secret.html`);
    for (const mode of ['cors', 'no-cors']) {
      fetches.push(fetch(`${url}/secret.js`, { mode }).then(() => got.push(`${mode} ${url}`)));
    }
  }
  onload = async () => {
    await Promise.allSettled(fetches);
    fetch(`/report?${encodeURIComponent(JSON.stringify(got))}`);
  };
}

// A privileged page with secrets beside it, and a server that is after them. No document that
// holds the secret page can finish loading before the server has seen the breach.
async function setUpSiege() {
  const query = (request) => decodeURIComponent(request.url.replace(/.*?\?/, ''));
  const html = (make) => (request, response) =>
    response.writeHead(200, { 'Content-Type': 'text/html' }).end(make(query(request)));
  const reports = new EventEmitter();
  const origin = await serve({
    '/attack': html(() => `<body><script>(${attack})(${JSON.stringify(folders)})</script>`),
    '/leave': html((url) => `<script>location = '${url}'</script>`),
    '/redirect': (request, response) => response.writeHead(302, { Location: query(request) }).end(),
    '/report': html((got) => void reports.emit('report', JSON.parse(got))),
    '/breach': () => assert.fail('The secret page was loaded'),
  });
  const page = await openPrivileged({
    'secret.html': `<script src="${origin}/breach"></script>`,
    'secret.js': '',
  });
  const folders = [
    'chrome://halvek',
    'chrome-extension://halvek',
    'CHROME-EXTENSION://u@HALVEK',
  ].map((spelling) => spelling + page.folder);
  const frame = (properties) =>
    page.run((properties) => {
      document.body.append(Object.assign(document.createElement('iframe'), properties));
    }, properties);
  return { ...page, folders, frame, origin, reports };
}

appTest('a web page has no bridge and cannot fetch, frame or open ours', async (lumeth) => {
  const { contents, frame, origin, reports } = await setUpSiege();
  for (const start of [
    (src) => frame({ src }),
    (src) => frame({ src, sandbox: 'allow-scripts allow-popups' }),
    (url) => contents.loadURL(url),
    (url) => new lumeth.BrowserWindow({ show: false }).loadURL(url),
  ]) {
    start(`${origin}/attack`);
    assert.deepEqual(await once(reports, 'report'), [[]]);
  }
});

appTest('neither a server nor a web page can lead to a privileged page', async () => {
  const { contents, folders, frame, origin, run, url } = await setUpSiege();
  // The engine counts this as a redirect too.
  run(() => location.replace('?next'));
  await once(contents, 'did-stop-loading');
  assert.equal(contents.getURL(), `${url}?next`);

  const ways = ['redirect?', 'leave?', 'leave?/redirect?'];
  const lures = folders.flatMap((folder) =>
    ways.map((way) => `${origin}/${way}${folder}/secret.html`),
  );
  for (const src of lures) await Promise.all([once(contents, 'did-stop-loading'), frame({ src })]);
  for (const lure of lures) await load(contents, lure);
  await load(contents, `${origin}/leave?halvek-reply://host/token`);

  // Nor does a load that has no initiator and that the application did not start, as a dropped
  // link's may be.
  const failed = once(contents, 'did-fail-load');
  await command(contents, 'Page.navigate', { url: `${folders[1]}/secret.html` });
  assert.equal((await failed)[2], 'ERR_FILE_NOT_FOUND');
});

// Each step changes what the engine is told to pause, for the page's session among others.
function changesOfPatterns({ session, webContents }, origin) {
  const { protocol, webRequest } = session.fromPartition('');
  return [
  ['at first', () => {}],
  ['a scheme', () => new Promise((done) => protocol.registerStringProtocol('notes', () => {}, done))],
  ['a listener', () => webRequest.onBeforeRequest((_, answer) => answer({}))],
  ['no listener', () => webRequest.onBeforeRequest(null)],
  [
    'a navigator handler',
    async () => {
      const page = webContents.create({});
      await load(page, `${origin}/own.js`);
      const registered = once(page.session, 'register-navigator-handler');
      await evaluate(page, `navigator.registerProtocolHandler('web+notes', '/own.js?%s')`);
      await registered;
      page.destroy();
    },
  ],
  ];
}

appTest("a server cannot answer a privileged page's request with a local file", async (lumeth) => {
  const origin = await serve({
    '/redirect': (request, response) => {
      const Location = decodeURIComponent(request.url.split('?')[1]);
      response.writeHead(302, { Location, 'Access-Control-Allow-Origin': '*' }).end();
    },
    '/own.js': (request, response) => response.setHeader('Access-Control-Allow-Origin', '*').end(),
  });
  const { folder, run } = await openPrivileged({ 'secret.js': 'window.breached = true' });
  // Whether a fetch, a script, a style sheet and an image got what the URL leads to.
  const tryUrl = (src) => {
    const element = (tag, properties) =>
      new Promise((resolve) => {
        const events = { onload: () => resolve(true), onerror: () => resolve(false) };
        document.body.append(Object.assign(document.createElement(tag), properties, events));
      });
    return Promise.all([
      fetch(src).then(() => true, () => false),
      element('script', { src }),
      element('link', { rel: 'stylesheet', href: src }),
      element('img', { src }),
    ]);
  };
  for (const [change, make] of changesOfPatterns(lumeth, origin)) {
    await make();
    const own = await run(tryUrl, `${origin}/redirect?/own.js`);
    assert.deepEqual(own.slice(0, 3), [true, true, true], change);
    for (const alias of ['chrome-extension://halvek', 'Chrome-%09Extension://HALVEK']) {
      const src = `${origin}/redirect?${alias}${folder}/secret.js`;
      assert.deepEqual(await run(tryUrl, src), [false, false, false, false], change);
    }
    assert.equal(await run(() => window.breached ?? false), false, change);
  }
});

appTest('requests held across a change of patterns neither fail nor pass the guard', async (lumeth) => {
  const cors = { 'Access-Control-Allow-Origin': '*', 'Cache-Control': 'no-store' };
  let redirects = [];
  const origin = await serve({
    '/data': (request, response) => response.writeHead(200, cors).end('data'),
    '/own.js': (request, response) => response.writeHead(200, cors).end(),
    // The script's request differs from the fetch's by a tag, or the engine would wait for one
    // before it sends the other.
    '/redirect': (request, response) => {
      const Location = decodeURIComponent(request.url.split(/[?&]/)[1]);
      redirects.push(() => response.writeHead(302, { ...cors, Location }).end());
    },
  });
  const { folder, run } = await openPrivileged({ 'secret.js': 'window.breached = true' });
  // A listener holds the request for data before it is sent; the server holds the redirects.
  let answers = [];
  lumeth.session.fromPartition('').webRequest.onBeforeSendHeaders(
    { urls: ['*://*/data*'] },
    (details, answer) => answers.push(answer),
  );
  const load = ({ data, secret }) => {
    const script = new Promise((resolve) => {
      const events = { onload: () => resolve('ran'), onerror: () => resolve('refused') };
      const src = `${secret}&script`;
      document.body.append(Object.assign(document.createElement('script'), { src }, events));
    });
    const refused = () => 'refused';
    return Promise.all([
      fetch(data).then((response) => response.text(), String),
      fetch(secret).then(() => 'passed', refused),
      script,
    ]);
  };

  for (const [change, make] of changesOfPatterns(lumeth, origin)) {
    answers = [];
    redirects = [];
    const secret = `${origin}/redirect?chrome-extension://halvek${folder}/secret.js`;
    const loaded = run(load, { data: `${origin}/data?${change}`, secret });
    await until(() => answers.length === 1 && redirects.length === 2);
    await make();
    for (const release of [...answers, ...redirects]) release({});
    assert.deepEqual(await loaded, ['data', 'refused', 'refused'], change);
    assert.equal(await run(() => window.breached ?? false), false, change);
  }
});

appTest('a refused redirect fails only its own request', async ({ BrowserWindow }) => {
  let release;
  const held = new Promise((resolve) => (release = resolve));
  const origin = await serve({
    '/redirect': (request, response) =>
      response.writeHead(302, { Location: decodeURIComponent(request.url.split('?')[1]) }).end(),
    '/held': async (request, response) => {
      await held;
      response.writeHead(200, { 'Access-Control-Allow-Origin': '*' }).end('done');
    },
  });
  const { contents, folder, run, url } = await openPrivileged({ 'secret.html': 'secret' });
  const secret = `chrome-extension://halvek${folder}/secret.html`;
  const loading = run((src) => fetch(src).then((response) => response.text()), `${origin}/held`);
  await run(
    (src) =>
      new Promise((onload) =>
        document.body.append(Object.assign(document.createElement('iframe'), { src, onload })),
      ),
    `${origin}/redirect?${secret}`,
  );
  release();
  assert.equal(await loading, 'done');

  // The application's own load goes no further either, and a second page is not disturbed.
  const other = new BrowserWindow({ show: false });
  const failed = once(other.webContents, 'did-fail-load');
  other.loadURL(`${origin}/redirect?${secret}`);
  assert.equal((await failed)[2], 'ERR_FILE_NOT_FOUND');
  assert.equal(contents.getURL(), url);
});

appTest('neither a web page nor a blank, srcdoc or blob frame is heard', async ({ ipc }) => {
  const { contents, frame } = await setUpSiege();
  const heard = [];
  ipc.on('from', (event, sender) => heard.push(sender));
  const claim = (key) => `__halvekPost('${JSON.stringify({ key, token: key })}');`;
  // No stranger could even get at the channel, so the privileged page speaks for them.
  const speakAs = (key) => {
    const message = [0x2b0015, ['ipc-message', ['from', key]], []];
    return `for (const detail of ${JSON.stringify([{ key }, { key, message }].map((e) => JSON.stringify(e)))})
      performance.dispatchEvent(new CustomEvent('halvek-send', { detail }));`;
  };
  // A sandboxed frame is a stranger too, and shares the privileged page's renderer.
  const srcdoc = `<script>
    onmessage = () => { ${claim('stranger')} parent.postMessage('', '*') }
  </script>`;
  await Promise.all([
    once(contents, 'did-stop-loading'),
    frame({ sandbox: 'allow-scripts', srcdoc }),
  ]);
  // These have the privileged origin, but hold no privileged page.
  const strangers = ['blank', 'srcdoc', 'blob'];
  await evaluate(
    contents,
    `Promise.all([{}, { srcdoc: '<p>' }, { src: URL.createObjectURL(new Blob(['<p>'])) }].map(
      (properties) => new Promise((onload) => document.body.append(
        Object.assign(document.createElement('iframe'), properties, { onload }))),
    ))`,
  );
  const bindings = `[1, 2, 3].map((i) => [frames[i].location.protocol, typeof frames[i].__halvekPost])`;
  assert.deepEqual(await evaluate(contents, bindings), [
    ['about:', 'undefined'],
    ['about:', 'undefined'],
    ['blob:', 'undefined'],
  ]);

  await evaluate(contents, `[1, 2, 3].forEach((i) => delete frames[i].__halvekPost)`);
  await command(contents, 'Runtime.addBinding', { name: '__halvekPost' });
  await evaluate(
    contents,
    `new Promise((done) => { onmessage = () => done(); frames[0].postMessage('', '*') })`,
  );
  await evaluate(contents, strangers.map((key, i) => `frames[${i + 1}].${claim(key)}`).join(''));

  const speech = ['stranger', ...strangers].map(speakAs).join('');
  await Promise.all([
    once(ipc, 'from'),
    evaluate(contents, `${speech} chrome.ipcRenderer.send('from', 'privileged')`),
  ]);
  assert.deepEqual(heard, ['privileged']);
});
