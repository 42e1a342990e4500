'use strict';

const assert = require('assert');
const { once } = require('events');
const fs = require('fs');
const path = require('path');
const { appTest, defineApp, defineTask, scratch, test, writeFiles } = require('./support/harness');
const { evaluate, serve } = require('./support/pages');
const { openPrivileged } = require('./support/privileged');
const { until } = require('./support/x11');

const MANIFEST = { name: 'Marker', version: '1.0', manifest_version: 2, description: 'Marks' };

function extensionFolder(manifest = MANIFEST, files = {}) {
  return writeFiles({ 'manifest.json': JSON.stringify(manifest), ...files });
}

// The next of the three events that a load or a switch may end in, with its value.
function nextOutcome() {
  const names = ['EXTENSION_READY_INTERNAL', 'extension-load-error', 'extension-unloaded'];
  return new Promise((resolve) => {
    const listeners = names.map((name) => {
      const listener = (value) => {
        names.forEach((other, i) => process.off(other, listeners[i]));
        resolve({ name, value });
      };
      process.on(name, listener);
      return listener;
    });
  });
}

appTest('a loaded extension is ready once, with its id from its key or its folder', async ({ session }) => {
  const { extensions } = session.fromPartition('');
  const folder = extensionFolder();
  const ready = nextOutcome();
  extensions.load(folder);
  const { name, value } = await ready;
  assert.equal(name, 'EXTENSION_READY_INTERNAL');
  assert.deepEqual(Object.keys(value), [
    'name', 'id', 'url', 'base_path', 'version', 'description', 'manifest',
  ]);
  assert.match(value.id, /^[a-p]{32}$/);
  assert.equal(value.url, `chrome-extension://${value.id}/`);
  assert.equal(value.base_path, folder);
  assert.deepEqual(value.manifest, MANIFEST);

  // Heard of neither a second load of the same folder nor the first of a given manifest.
  const keyed = nextOutcome();
  extensions.load(folder);
  extensions.load(extensionFolder(), { ...MANIFEST, name: 'Keyed', key: 'aGVsbG8=' });
  const { name: next, value: info } = await keyed;
  assert.deepEqual([next, info.name, info.id], [
    'EXTENSION_READY_INTERNAL', 'Keyed', 'cmpcenlkfplakdaocgoidlckmfljocjo',
  ]);
});

appTest('a broken extension gives one named error', async ({ session }) => {
  const { extensions } = session.fromPartition('');
  const errors = [];
  process.on('extension-load-error', (error) => errors.push(error));
  const script = { matches: ['<all_urls>'], js: ['gone.js'] };
  for (const folder of [writeFiles({ 'x.txt': '' }), extensionFolder({ ...MANIFEST, content_scripts: [script] })]) {
    const outcome = nextOutcome();
    extensions.load(folder);
    await outcome;
  }
  // A ready event after both would show that neither did more than fail.
  const ready = nextOutcome();
  extensions.load(extensionFolder());
  assert.equal((await ready).name, 'EXTENSION_READY_INTERNAL');
  assert.deepEqual(errors, [
    'Manifest file is missing or unreadable',
    "Could not load javascript 'gone.js' for content script.",
  ]);
});

appTest('disable unloads an extension and enable brings it back', async ({ session }) => {
  const { extensions } = session.fromPartition('');
  const loaded = nextOutcome();
  extensions.load(extensionFolder());
  const { id } = (await loaded).value;

  const unloaded = nextOutcome();
  extensions.disable(id);
  assert.deepEqual(await unloaded, { name: 'extension-unloaded', value: id });
  const again = nextOutcome();
  extensions.disable(id);
  extensions.disable('unknown');
  extensions.enable(id);
  const { name, value } = await again;
  assert.deepEqual([name, value.id], ['EXTENSION_READY_INTERNAL', id]);

  assert.throws(() => extensions.disable(), /Insufficient number of arguments/);
  assert.throws(() => extensions.setURLHandler(1, () => {}), /`extension_id` must be a string/);
  assert.throws(() => extensions.setURLHandler(id, 1), /`callback` must be a function/);
});

// Loads an extension and answers its id.
async function loadExtension(extensions, folder, manifest) {
  const outcome = nextOutcome();
  extensions.load(folder, manifest);
  const { name, value } = await outcome;
  assert.equal(name, 'EXTENSION_READY_INTERNAL', value);
  return value.id;
}

async function openPage(url) {
  const window = new (require('lumeth').BrowserWindow)({ show: false });
  const stopped = once(window.webContents, 'did-stop-loading');
  window.loadURL(url);
  await stopped;
  return window;
}

appTest('an extension serves the files inside its folder to its own pages', async ({
  session,
}) => {
  const { extensions } = session.fromPartition('');
  const outside = writeFiles({ 'secret.txt': 'outside' });
  const origin = await serve({ '/data': 'answer', '/page': '<p>web' });
  const folder = extensionFolder(
    { ...MANIFEST, background: { scripts: ['a.js', 'b&c.js'] }, permissions: ['http://127.0.0.1/*'] },
    { 'page.html': '<p>A', 'a.js': '', 'b&c.js': '', 'mine.txt': 'mine' },
  );
  fs.symlinkSync(path.join(outside, 'secret.txt'), path.join(folder, 'link.txt'));
  const a = await loadExtension(extensions, folder);
  const own = await openPage(`chrome-extension://${a}/page.html`);
  const read = (file) =>
    evaluate(own.webContents, `fetch('${file}').then((r) => r.text(), (e) => 'failed')`);
  assert.equal(await evaluate(own.webContents, 'document.body.textContent'), 'A');
  assert.equal(await read('mine.txt'), 'mine');
  assert.equal(await read('link.txt'), 'failed');
  assert.equal(await read('gone.txt'), 'failed');
  assert.equal(
    await read('_generated_background_page.html'),
    '<!DOCTYPE html>\n<body>\n<script src="a.js"></script>\n<script src="b&amp;c.js"></script>\n</body>\n',
  );

  // The page reads the hosts of the extension's permissions, and a web page in its place does not.
  assert.equal(await read(`${origin}/data`), 'answer');
  const stopped = once(own.webContents, 'did-stop-loading');
  own.loadURL(`${origin.replace('127.0.0.1', 'localhost')}/page`);
  await stopped;
  assert.equal(await read(`${origin}/data`), 'failed');

  own.loadURL(`chrome-extension://${a}/page.html`);
  await once(own.webContents, 'did-stop-loading');
  const unloaded = nextOutcome();
  extensions.disable(a);
  await unloaded;
  assert.equal(await read('mine.txt'), 'failed');

});

// The page of `id` in no window, once it exists.
function backgroundPage(id) {
  const { webContents } = require('lumeth');
  return webContents
    .getAllWebContents()
    .find((contents) => contents.getType() === 'backgroundPage' && contents.getURL().includes(id));
}

// Counts the runs of a 50 ms interval for three seconds of the page's own clock.
const TICKING = `
  const start = performance.now();
  let ticks = 0;
  globalThis.counted = new Promise((resolve) => {
    const timer = setInterval(() => {
      ticks += 1;
      if (performance.now() - start < 3000) return;
      clearInterval(timer);
      resolve({ ticks, visibility: document.visibilityState });
    }, 50);
  });`;

appTest('a background page runs in no window as if shown, and reads the hosts it may', {
  args: ['--use-fake-device-for-media-stream'],
}, async ({ session }) => {
  const seen = [];
  const origin = await serve({
    '/data': (request, response) => {
      seen.push([request.method, request.url, request.headers.origin]);
      response.end('answer');
    },
  });
  const { extensions } = session.fromPartition('');
  const id = await loadExtension(
    extensions,
    extensionFolder(
      { ...MANIFEST, background: { scripts: ['ticks.js'] }, permissions: ['http://127.0.0.1/*'] },
      { 'ticks.js': TICKING },
    ),
  );
  const page = backgroundPage(id);
  await once(page, 'did-finish-load');
  assert.equal(page.getURL(), `chrome-extension://${id}/_generated_background_page.html`);
  const { ticks, visibility } = await evaluate(page, 'counted');
  assert.ok(ticks >= 40, `${ticks} runs`);
  assert.equal(visibility, 'visible');

  const read = (url, init = {}) =>
    evaluate(page, `fetch('${url}', ${JSON.stringify(init)}).then((r) => r.text(), () => 'failed')`);
  const other = origin.replace('127.0.0.1', 'localhost');
  assert.equal(await read(`${origin}/data`), 'answer');
  assert.equal(await read(`${origin}/data`, { method: 'PUT', headers: { 'X-Mine': '1' } }), 'answer');
  assert.equal(await read(`${other}/data`), 'failed');
  assert.deepEqual(seen, [
    ['GET', '/data', `chrome-extension://${id}`],
    ['PUT', '/data', `chrome-extension://${id}`],
    ['GET', '/data', `chrome-extension://${id}`],
  ]);

  // Nobody sees it, so it may not see or hear anyone: the application is not even asked.
  const asked = [];
  session.fromPartition('').setPermissionRequestHandler((contents, permission, callback) => {
    asked.push(permission);
    callback(true);
  });
  assert.equal(
    await evaluate(page, `navigator.mediaDevices.getUserMedia({ audio: true }).then(() => 'allowed', (e) => e.name)`),
    'NotAllowedError',
  );
  assert.deepEqual(asked, []);

  // Off and on again.
  const destroyed = once(page, 'destroyed');
  extensions.disable(id);
  await destroyed;
  assert.equal(backgroundPage(id), undefined);
  const ready = nextOutcome();
  extensions.enable(id);
  await ready;
  assert.ok(backgroundPage(id));
});

// A server that records each request for "/seen", and pages that frame each other.
async function watchingServer() {
  const seen = [];
  const origin = await serve({
    '/seen': (request, response) => {
      seen.push(new URL(request.url, 'http://x').searchParams.get('where'));
      response.end();
    },
    '/page': `<p>top</p><script>
      document.documentElement.dataset.log += 'page:' + typeof worldGlobal + ';';
      globalThis.pageGlobal = 1;
    </script>`,
    '/framed': '<p>inner</p>',
  });
  return { seen, origin };
}

// Reports to the server where it runs, with what the page and the world can see of each other.
const REPORTER = (origin, name) => `
  globalThis.worldGlobal = 1;
  new Image().src = '${origin}/seen?where=' + encodeURIComponent(
    '${name} ' + location.href + ' ' + typeof pageGlobal);`;

appTest('content scripts run in their own world at the times they ask for', async ({ session }) => {
  const { seen, origin } = await watchingServer();
  const { extensions } = session.fromPartition('');
  const other = origin.replace('127.0.0.1', 'localhost');
  const script = (file, more) => ({ matches: ['http://127.0.0.1/*', 'http://localhost/*'], js: [file], ...more });
  await loadExtension(
    extensions,
    extensionFolder(
      {
        ...MANIFEST,
        content_scripts: [
          script('start.js', { run_at: 'document_start', css: ['mark.css'] }),
          script('end.js', { run_at: 'document_end', exclude_matches: ['http://localhost/*'] }),
          script('idle.js', { exclude_globs: ['*localhost*'] }),
          script('all.js', { all_frames: true, run_at: 'document_start' }),
        ],
      },
      {
        'start.js': `document.documentElement.dataset.log = 'start:' + typeof pageGlobal + ';';`,
        'end.js': `document.documentElement.dataset.log += 'end;';`,
        'idle.js': `document.documentElement.dataset.log += 'idle:' + typeof pageGlobal + ';';`,
        'mark.css': 'p { color: rgb(1, 2, 3) }',
        'all.js': REPORTER(origin, 'all'),
      },
    ),
  );

  const page = await openPage(`${origin}/page`);
  const { webContents } = page;
  await evaluate(
    webContents,
    `new Promise((resolve) => {
      const frame = Object.assign(document.createElement('iframe'), { src: '${other}/framed' });
      frame.onload = resolve;
      document.body.append(frame);
    })`,
  );
  // The idle scripts have run by the load event, or soon after.
  const log = await evaluate(
    webContents,
    `new Promise((resolve) => {
      const look = () => document.documentElement.dataset.log.includes('idle')
        ? resolve(document.documentElement.dataset.log) : setTimeout(look, 20);
      look();
    })`,
  );
  assert.equal(log, 'start:undefined;page:undefined;end;idle:undefined;');
  assert.deepEqual(
    await evaluate(webContents, `[getComputedStyle(document.querySelector('p')).color,
      document.adoptedStyleSheets.length, typeof worldGlobal]`),
    ['rgb(1, 2, 3)', 1, 'undefined'],
  );
  await until(() => seen.length === 2);
  assert.deepEqual(seen.sort(), [`all ${origin}/page undefined`, `all ${other}/framed undefined`]);
});

appTest('content scripts stay out of privileged pages, error pages and extensions', async ({
  session,
}) => {
  const { seen, origin } = await watchingServer();
  const { extensions } = session.fromPartition('');
  const script = { matches: ['<all_urls>'], js: ['report.js'], all_frames: true, run_at: 'document_start' };
  const id = await loadExtension(
    extensions,
    extensionFolder(
      { ...MANIFEST, content_scripts: [script] },
      { 'report.js': REPORTER(origin, 'report'), 'page.html': '<p>own' },
    ),
  );
  const closed = await serve({});
  const { window } = await openPrivileged();
  const pages = [`chrome-extension://${id}/page.html`, closed.replace(/\d+$/, '1') + '/gone'];
  for (const url of pages) {
    const stopped = once(window.webContents, 'did-stop-loading');
    window.loadURL(url);
    await stopped;
  }
  // A page of the web is the control: its report comes after any of the others would have.
  await openPage(`${origin}/framed`);
  await until(() => seen.length > 0);
  assert.deepEqual(seen, [`report ${origin}/framed undefined`]);

  // Off, the extension runs in no new document; on again, it does.
  const unloaded = nextOutcome();
  extensions.disable(id);
  await unloaded;
  await openPage(`${origin}/framed?off`);
  const ready = nextOutcome();
  extensions.enable(id);
  await ready;
  await openPage(`${origin}/framed?on`);
  await until(() => seen.length > 1);
  assert.deepEqual(seen.slice(1), [`report ${origin}/framed?on undefined`]);
});

// The background page answers each message later, with how many it has had in all, which it
// keeps in storage; the content script shows the answer on the page and records storage changes.
const COUNTER = {
  manifest: {
    ...MANIFEST,
    permissions: ['storage'],
    background: { scripts: ['background.js'] },
    content_scripts: [{ matches: ['http://127.0.0.1/*'], js: ['content.js'], run_at: 'document_end' }],
  },
  files: {
    'background.js': `
      globalThis.changes = [];
      chrome.storage.onChanged.addListener((changes, area) => globalThis.changes.push([changes, area]));
      chrome.runtime.onMessage.addListener((message, sender, sendResponse) => {
        chrome.storage.local.get({ count: 0 }, ({ count }) => {
          chrome.storage.local.set({ count: count + 1 }, () =>
            sendResponse({ echo: message, count: count + 1, sender }));
        });
        return true;
      });`,
    'content.js': `
      globalThis.changes = [];
      chrome.storage.onChanged.addListener((changes, area) => {
        globalThis.changes.push([changes, area]);
        document.body.dataset.changes = JSON.stringify(globalThis.changes);
      });
      chrome.runtime.sendMessage({ hello: location.pathname }, (reply) => {
        document.body.dataset.reply = JSON.stringify(reply);
      });`,
  },
};

// Opens the page, and answers the background page's reply to its content script.
async function countedVisit(origin) {
  const page = await openPage(`${origin}/framed`);
  const reply = await evaluate(
    page.webContents,
    `new Promise((resolve) => {
      const look = () => document.body.dataset.reply ? resolve(JSON.parse(document.body.dataset.reply))
        : setTimeout(look, 20);
      look();
    })`,
  );
  return { page, reply };
}

appTest('messages reach the background page, and its storage tells both sides of changes', async ({
  session,
}) => {
  const { origin } = await watchingServer();
  const { extensions } = session.fromPartition('');
  const id = await loadExtension(extensions, extensionFolder(COUNTER.manifest, COUNTER.files));
  const background = backgroundPage(id);
  await once(background, 'did-finish-load');

  const { page, reply } = await countedVisit(origin);
  assert.deepEqual(reply, {
    echo: { hello: '/framed' },
    count: 1,
    sender: {
      id,
      url: `${origin}/framed`,
      frameId: 0,
      tab: { id: page.webContents.getId(), windowId: reply.sender.tab.windowId, url: `${origin}/framed`, title: reply.sender.tab.title },
    },
  });
  // Calls a method of an area with the arguments given, and answers [result, lastError].
  const storage = (method, ...args) =>
    evaluate(
      background,
      `new Promise((resolve) => chrome.storage.${method}(...${JSON.stringify(args)}, (result) =>
        resolve([result ?? null, chrome.runtime.lastError?.message ?? null])))`,
    );
  assert.deepEqual(await storage('local.set', { a: [1], b: 'x' }), [null, null]);
  assert.deepEqual(await storage('local.get', ['a', 'gone']), [{ a: [1] }, null]);
  assert.deepEqual(await storage('local.get', { gone: 7, b: 0 }), [{ gone: 7, b: 'x' }, null]);
  assert.deepEqual(await storage('local.remove', 'a'), [null, null]);
  assert.deepEqual(await storage('local.get', null), [{ b: 'x', count: 1 }, null]);
  const [used] = await storage('local.getBytesInUse', null);
  assert.deepEqual(await storage('local.set', { big: 'x'.repeat(5242880) }), [
    null,
    'QUOTA_BYTES quota exceeded',
  ]);
  assert.deepEqual(await storage('local.getBytesInUse', null), [used, null]);
  assert.deepEqual(await storage('local.clear'), [null, null]);
  assert.deepEqual(await storage('sync.get', null), [{}, null]);

  const expected = [
    [{ count: { newValue: 1 } }, 'local'],
    [{ a: { newValue: [1] }, b: { newValue: 'x' } }, 'local'],
    [{ a: { oldValue: [1] } }, 'local'],
    [{ b: { oldValue: 'x' }, count: { oldValue: 1 } }, 'local'],
  ];
  assert.deepEqual(await evaluate(background, 'changes'), expected);
  // The content script heard the same, in a world whose globals the page does not see.
  assert.equal(await evaluate(page.webContents, 'typeof changes'), 'undefined');
  assert.deepEqual(
    await evaluate(
      page.webContents,
      `new Promise((resolve) => {
        const look = () => JSON.parse(document.body.dataset.changes ?? '[]').length === 4
          ? resolve(JSON.parse(document.body.dataset.changes)) : setTimeout(look, 20);
        look();
      })`,
    ),
    expected,
  );

  // Nobody listens in the page itself.
  assert.equal(
    await evaluate(background, `new Promise((resolve) => chrome.runtime.sendMessage(1, () =>
      resolve(chrome.runtime.lastError?.message)))`),
    'Could not establish connection. Receiving end does not exist.',
  );
});

const counting = defineApp(({ app, session }, { folder, origin }) => {
  app.once('ready', async () => {
    const { extensions } = session.fromPartition('');
    await once(backgroundPage(await loadExtension(extensions, folder)), 'did-finish-load');
    const { reply } = await countedVisit(origin);
    console.log(`count ${reply.count}`);
  });
});

test("the background page's count survives a killed process", async () => {
  const home = scratch();
  const folder = extensionFolder(COUNTER.manifest, COUNTER.files);
  const http = require('http');
  const server = http.createServer((request, response) => response.end('<p>page'));
  await once(server.listen(0, '127.0.0.1'), 'listening');
  const origin = `http://127.0.0.1:${server.address().port}`;
  try {
    for (const expected of [1, 2]) {
      const child = await counting.start({ home, input: { folder, origin } });
      await until(() => child.output.stdout.includes(`count ${expected}\n`) || child.exitCode !== null);
      child.kill('SIGKILL');
      const { stdout, stderr } = await child.finished;
      assert.match(stdout, new RegExp(`count ${expected}\\n`), stderr);
    }
  } finally {
    server.close();
  }
});

appTest("an extension's URL handlers rewrite loads of its pages, and what is shown", async ({
  session,
}) => {
  const { origin } = await watchingServer();
  const { extensions } = session.fromPartition('');
  const id = await loadExtension(extensions, extensionFolder(MANIFEST, { 'page.html': '<p>own' }));
  const page = `chrome-extension://${id}/page.html`;
  const heard = [];
  extensions.setURLHandler(id, (url) => {
    heard.push(url);
    return url.endsWith('away') ? `${origin}/framed` : undefined;
  });
  const window = await openPage(`${page}?away`);
  assert.equal(window.webContents.getURL(), `${origin}/framed`);
  assert.deepEqual(heard, [`${page}?away`]);

  // One that throws, or answers no URL, leaves the load as it was.
  for (const handler of [() => { throw new Error('no'); }, () => 'not a URL', () => 7]) {
    extensions.setURLHandler(id, handler);
    const stopped = once(window.webContents, 'did-stop-loading');
    window.loadURL(page);
    await stopped;
    assert.equal(await evaluate(window.webContents, 'location.href'), page);
  }

  extensions.setReverseURLHandler(id, (url) => url.replace(page, 'http://shown.test/'));
  assert.equal(window.webContents.getURL(), 'http://shown.test/');
  assert.equal(await evaluate(window.webContents, 'location.href'), page);
});

appTest('an extension speaks the language of its locale, in its pages and its content scripts', async ({
  session,
}) => {
  const { origin } = await watchingServer();
  const { extensions } = session.fromPartition('');
  session.fromPartition('').userPrefs.setStringPref('intl.app_locale', 'de-AT');
  const messages = (entries) => JSON.stringify(entries);
  const id = await loadExtension(
    extensions,
    extensionFolder(
      {
        ...MANIFEST,
        name: '__MSG_name__',
        default_locale: 'en',
        background: { scripts: ['background.js'] },
        content_scripts: [{ matches: ['http://127.0.0.1/*'], js: ['content.js'], css: ['look.css'] }],
      },
      {
        '_locales/en/messages.json': messages({
          name: { message: 'Marker' },
          count: { message: '$who$ has $1 of $2', placeholders: { who: { content: '$3' } } },
          colour: { message: 'rgb(1, 2, 3)' },
        }),
        '_locales/de/messages.json': messages({ name: { message: 'Markierer' } }),
        'background.js': '',
        'content.js': `document.body.dataset.text = chrome.i18n.getMessage('name') + ' ' +
          chrome.i18n.getUILanguage();`,
        'look.css': 'p { color: __MSG_colour__ }',
      },
    ),
  );
  const background = backgroundPage(id);
  await once(background, 'did-finish-load');
  assert.deepEqual(
    await evaluate(background, `[chrome.i18n.getMessage('Count', ['1', '2', 'Ann']),
      chrome.i18n.getMessage('name'), chrome.i18n.getMessage('gone'),
      chrome.i18n.getMessage('@@extension_id'), chrome.runtime.getManifest().name]`),
    ['Ann has 1 of 2', 'Markierer', '', id, '__MSG_name__'],
  );
  const { webContents } = await openPage(`${origin}/framed`);
  assert.deepEqual(
    await evaluate(
      webContents,
      `new Promise((resolve) => {
        const look = () => document.body.dataset.text
          ? resolve([document.body.dataset.text, getComputedStyle(document.querySelector('p')).color])
          : setTimeout(look, 20);
        look();
      })`,
    ),
    ['Markierer de', 'rgb(1, 2, 3)'],
  );
});

appTest("an extension's blocking listener cancels requests before the application hears of them", async ({
  session,
}) => {
  const hits = [];
  const origin = await serve({
    '/pass': (request, response) => (hits.push(request.url), response.end('<p>pass')),
    '/block': (request, response) => (hits.push(request.url), response.end('<p>block')),
  });
  const other = origin.replace('127.0.0.1', 'localhost');
  const ses = session.fromPartition('');
  const heard = [];
  ses.webRequest.onBeforeRequest((details, callback) => {
    if (details.url.startsWith('http')) heard.push(new URL(details.url).host + new URL(details.url).pathname);
    callback({});
  });
  const id = await loadExtension(
    ses.extensions,
    extensionFolder(
      {
        ...MANIFEST,
        permissions: ['webRequest', 'webRequestBlocking', 'http://127.0.0.1/*'],
        background: { scripts: ['background.js'] },
      },
      {
        'background.js': `
          globalThis.seen = [];
          chrome.webRequest.onBeforeRequest.addListener((details) => {
            seen.push([details.type, details.method, new URL(details.url).host + new URL(details.url).pathname]);
            return { cancel: details.url.endsWith('/block') };
          }, { urls: ['<all_urls>'] }, ['blocking']);`,
      },
    ),
  );
  const background = backgroundPage(id);
  await once(background, 'did-finish-load');

  const window = await openPage(`${origin}/pass`);
  const failed = once(window.webContents, 'did-fail-load');
  window.loadURL(`${origin}/block`);
  assert.deepEqual((await failed).slice(1, 4), [-20, 'ERR_BLOCKED_BY_CLIENT', `${origin}/block`]);
  assert.deepEqual(hits, ['/pass']);

  // Nothing outside its hosts, and nothing that a privileged page asks for.
  window.loadURL(`${other}/pass`);
  await once(window.webContents, 'did-stop-loading');
  const { run } = await openPrivileged();
  await run((url) => fetch(url, { mode: 'no-cors' }).then(() => 'fetched'), `${origin}/pass`);

  const host = new URL(origin).host;
  assert.deepEqual(await evaluate(background, 'seen'), [
    ['main_frame', 'GET', `${host}/pass`],
    ['main_frame', 'GET', `${host}/block`],
  ]);
  assert.deepEqual(heard, [`${host}/pass`, `${new URL(other).host}/pass`, `${host}/pass`]);
});

// What the background page heard of its install, by the time a call of its own has come back.
const installs = defineTask(async ({ session }, { folder }) => {
  const id = await loadExtension(session.fromPartition('').extensions, folder);
  const background = backgroundPage(id);
  await once(background, 'did-finish-load');
  return evaluate(background, 'new Promise((resolve) => chrome.runtime.getPlatformInfo(() => resolve(installed)))');
});

test('an extension is told once of its install, and of each update', async () => {
  const home = scratch();
  const folder = extensionFolder(
    { ...MANIFEST, background: { scripts: ['background.js'] } },
    { 'background.js': 'globalThis.installed = []; chrome.runtime.onInstalled.addListener((d) => installed.push(d));' },
  );
  const run = () => installs.run({ home, input: { folder } });
  assert.deepEqual(await run(), [{ reason: 'install' }]);
  assert.deepEqual(await run(), []);
  const manifest = path.join(folder, 'manifest.json');
  fs.writeFileSync(manifest, JSON.stringify({ ...JSON.parse(fs.readFileSync(manifest)), version: '1.1' }));
  assert.deepEqual(await run(), [{ reason: 'update', previousVersion: '1.0' }]);
});

appTest('management tells an extension of itself, and with the permission of all', async ({
  session,
}) => {
  const { extensions } = session.fromPartition('');
  const page = { background: { scripts: ['background.js'] } };
  const files = { 'background.js': '' };
  const manager = await loadExtension(
    extensions,
    extensionFolder({ ...MANIFEST, ...page, permissions: ['management', 'http://127.0.0.1/*'] }, files),
  );
  const other = await loadExtension(extensions, extensionFolder({ ...MANIFEST, name: 'Other', ...page }, files));
  const unloaded = nextOutcome();
  extensions.disable(other);
  await unloaded;

  const background = backgroundPage(manager);
  await once(background, 'did-finish-load');
  const all = await evaluate(background, 'new Promise((resolve) => chrome.management.getAll(resolve))');
  assert.deepEqual(
    all.map(({ id, name, enabled, installType, mayDisable }) => [id, name, enabled, installType, mayDisable]),
    [[manager, 'Marker', true, 'development', true], [other, 'Other', false, 'development', true]],
  );
  const self = await evaluate(background, 'new Promise((resolve) => chrome.management.getSelf(resolve))');
  assert.deepEqual([self.permissions, self.hostPermissions, self.icons[0].url], [
    ['management'],
    ['http://127.0.0.1/*'],
    `chrome://extension-icon/${manager}/48/0`,
  ]);
});

appTest('a port carries messages both ways between a content script and the background page', async ({
  session,
}) => {
  const { origin } = await watchingServer();
  const { extensions } = session.fromPartition('');
  const id = await loadExtension(
    extensions,
    extensionFolder(
      {
        ...MANIFEST,
        background: { scripts: ['background.js'] },
        content_scripts: [{ matches: ['http://127.0.0.1/*'], js: ['content.js'] }],
      },
      {
        'background.js': `
          chrome.runtime.onConnect.addListener((port) => {
            port.onMessage.addListener((message) => {
              if (message === 'bye') return port.disconnect();
              port.postMessage(port.name + ' ' + message + ' ' + (port.sender.tab.id > 0));
            });
          });`,
        'content.js': `
          const log = (entry) => (document.body.dataset.log = (document.body.dataset.log ?? '') + entry + ';');
          const port = chrome.runtime.connect({ name: 'words' });
          port.onMessage.addListener((message) => {
            log(message);
            port.postMessage('bye');
          });
          port.onDisconnect.addListener(() => log('closed ' + chrome.runtime.lastError?.message));
          port.postMessage('ping');`,
      },
    ),
  );
  await once(backgroundPage(id), 'did-finish-load');
  const { webContents } = await openPage(`${origin}/framed`);
  assert.equal(
    await evaluate(
      webContents,
      `new Promise((resolve) => {
        const look = () => (document.body.dataset.log ?? '').includes('closed')
          ? resolve(document.body.dataset.log) : setTimeout(look, 20);
        look();
      })`,
    ),
    'words ping true;closed undefined;',
  );

  // Nobody listens in a page of its own.
  const lonely = await loadExtension(
    extensions,
    extensionFolder({ ...MANIFEST, name: 'Lonely', background: { scripts: ['b.js'] } }, { 'b.js': '' }),
  );
  const background = backgroundPage(lonely);
  await once(background, 'did-finish-load');
  assert.equal(
    await evaluate(background, `new Promise((resolve) => chrome.runtime.connect().onDisconnect
      .addListener(() => resolve(chrome.runtime.lastError?.message)))`),
    'Could not establish connection. Receiving end does not exist.',
  );
});

const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==',
  'base64',
);

appTest("a content script's images show in its page only when they are web-accessible", async ({
  session,
}) => {
  const { origin } = await watchingServer();
  const { extensions } = session.fromPartition('');
  await loadExtension(
    extensions,
    extensionFolder(
      {
        ...MANIFEST,
        web_accessible_resources: ['open/*'],
        content_scripts: [{ matches: ['http://127.0.0.1/*'], js: ['content.js'], css: ['look.css'] }],
      },
      {
        'open/shown.png': PNG,
        'hidden.png': PNG,
        'look.css': 'p { background-image: url(chrome-extension://__MSG_@@extension_id__/open/shown.png) }',
        'content.js': `
          const load = (path) => new Promise((resolve) => Object.assign(new Image(), {
            onload: () => resolve(path + ' shown'), onerror: () => resolve(path + ' hidden'),
            src: chrome.runtime.getURL(path) }));
          Promise.all([load('open/shown.png'), load('hidden.png')]).then((results) => {
            document.body.dataset.images = results.join(', ');
          });`,
      },
    ),
  );
  const { webContents } = await openPage(`${origin}/framed`);
  assert.equal(
    await evaluate(
      webContents,
      `new Promise((resolve) => {
        const look = () => document.body.dataset.images ? resolve(document.body.dataset.images)
          : setTimeout(look, 20);
        look();
      })`,
    ),
    'open/shown.png shown, hidden.png hidden',
  );
  assert.match(
    await evaluate(webContents, `getComputedStyle(document.querySelector('p')).backgroundImage`),
    /^url\("halvek-extension:\/\/[a-p]{32}\/open\/shown\.png"\)$/,
  );
});

appTest("an extension's ipcRenderer messages reach the application, marked with its id", async ({
  ipc,
  session,
}) => {
  const { origin } = await watchingServer();
  const heard = [];
  const all = new Promise((resolve) => {
    ipc.on('hello', (event, ...args) => {
      heard.push([event.extensionId, event.sender.getType(), ...args]);
      if (heard.length === 2) resolve();
    });
  });
  const id = await loadExtension(
    session.fromPartition('').extensions,
    extensionFolder(
      {
        ...MANIFEST,
        background: { scripts: ['background.js'] },
        content_scripts: [{ matches: ['http://127.0.0.1/*'], js: ['content.js'] }],
      },
      {
        'background.js': `chrome.ipcRenderer.send('hello', 'background', { id: 'not me' });`,
        'content.js': `chrome.ipcRenderer.send('hello', 'content');`,
      },
    ),
  );
  await once(backgroundPage(id), 'did-finish-load');
  await openPage(`${origin}/framed`);
  await all;
  assert.deepEqual(heard, [
    [id, 'backgroundPage', 'background', { id: 'not me' }],
    [id, 'window', 'content'],
  ]);
});
