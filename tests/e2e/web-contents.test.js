'use strict';

const assert = require('assert');
const { once } = require('events');
const { appTest, writeFiles } = require('./support/harness');
const { command, evaluate, load, serve } = require('./support/pages');

// What the named methods answer.
const ask = (object, ...names) => names.map((name) => object[name]());

function after(page, name, action) {
  const emitted = once(page, name);
  action();
  return emitted;
}

appTest('a page from creation to its end', async ({ session, webContents }) => {
  assert.throws(() => webContents.create(), /Insufficient number of arguments\./);
  const own = session.fromPartition('own');
  const [page, other] = [{}, { partition: own }].map((options) => webContents.create(options));
  assert.deepStrictEqual(
    [page.getType(), page.attached, page.equal(page), page.equal(other)],
    ['window', false, true, false],
  );
  assert.ok(page.session === session.fromPartition('') && other.session === own);
  assert.ok(webContents.create({ partition: 'own' }).session === own);
  assert.ok(webContents.fromId(page.id) === page);
  assert.ok(0 < page.getId() && page.getId() < other.getId());

  await load(page, 'about:blank');
  await after(page, 'close', () => evaluate(page, 'window.close()'));

  const { id } = page;
  const controller = page.controller();
  const seen = [];
  for (const name of ['will-destroy', 'destroyed']) {
    page.on(name, () => seen.push([name, page.isDestroyed(), webContents.fromId(id) === page]));
  }
  page.on('will-destroy', () => page.forceClose());
  page.forceClose();
  assert.deepStrictEqual(seen, [
    ['will-destroy', false, true],
    ['destroyed', true, false],
  ]);
  assert.ok(!webContents.getAllWebContents().includes(page));
  assert.throws(() => page.getURL(), /Object has been destroyed/);
  assert.equal(controller.isValid(), false);
  assert.throws(() => controller.getEntryCount(), /navigation controller is no longer valid/);
});

appTest('a page that outlives its wrapper gets a remote one', async ({ webContents }) => {
  const first = webContents.create({ images: false });
  const origin = await serve({
    '/': (request, response) => {
      first.destroy();
      response.setHeader('Content-Disposition', 'attachment').end('file');
    },
  });
  await load(first, 'about:blank');
  first.loadURL(origin);
  const remote = await new Promise((resolve) => {
    first.session.on('will-download', (event, item, page) => {
      event.preventDefault();
      resolve(page);
    });
  });
  assert.deepStrictEqual(ask(remote, 'getType', 'getURL', 'getWebPreferences', 'getOwnerBrowserWindow'), [
    'remote', 'about:blank', { images: false }, null,
  ]);
  await after(remote, 'destroyed', () => remote.forceClose());
});

appTest('a page that the user stays on can be left later', async ({ webContents }) => {
  const origin = await serve({ '/': '<script>onbeforeunload = () => "stay"</script>', '/next': '' });
  const page = webContents.create({});
  await load(page, origin);
  async function answer(leave, action) {
    const args = await after(process, 'window-confirm', action);
    args.at(-1)(leave, '', false);
  }

  await answer(false, () => evaluate(page, 'location = "/next?own"'));
  await evaluate(page, '0');
  await answer(false, () => page.loadURL(`${origin}/next?refused`));
  await evaluate(page, '0');
  assert.deepStrictEqual(ask(page, 'getURL', 'isLoading'), [`${origin}/`, false]);

  await answer(false, () => evaluate(page, 'location = "/next?own"'));
  await evaluate(page, '0');
  await after(page, 'did-stop-loading', () => answer(true, () => page.loadURL(`${origin}/next`)));
  assert.deepStrictEqual(ask(page, 'getURL', 'isLoading'), [`${origin}/next`, false]);
});

appTest('pages made at once each get their own document', async ({ webContents }) => {
  const origin = await serve({ '/': '<script>open("/"); document.title = location.search</script>' });
  const pages = [0, 1, 2, 3, 4, 5].map((i) => webContents.create({ partition: `p${i % 2}` }));
  pages.splice(2, 1)[0].forceClose();
  await Promise.all(pages.map((page) => load(page, `${origin}/?${page.id}`)));
  pages.push(webContents.create({}));
  await load(pages.at(-1), `${origin}/?${pages.at(-1).id}`);
  for (const page of pages) {
    assert.equal(page.getTitle(), `?${page.id}`);
    assert.equal(await evaluate(page, 'location.search'), `?${page.id}`);
  }
});

appTest('the options of a load reach the server', async ({ webContents }) => {
  let headers;
  const origin = await serve({
    '/': (request, response) => {
      ({ headers } = request);
      response.setHeader('Cache-Control', 'no-store').end('page');
    },
  });
  const page = webContents.create({});
  await load(page, origin, {
    httpReferrer: `${origin.replace('//', '//user:secret@')}/from#fragment`,
    userAgent: 'Agent/1',
    extraHeaders: 'X-One: 1\nX-Two: 2\r\nnot a header',
  });
  assert.deepStrictEqual(
    [headers.referer, headers['user-agent'], headers['x-one'], headers['x-two']],
    [`${origin}/from`, 'Agent/1', '1', '2'],
  );
  assert.equal(await evaluate(page, 'document.referrer'), `${origin}/from`);

  const unescaped = `${origin}/?a|b={%}`;
  await load(page, unescaped, { httpReferrer: 'file:///etc/passwd' });
  assert.deepStrictEqual([page.getURL(), headers['x-one']], [unescaped, undefined]);
  assert.deepStrictEqual([headers.referer, headers['user-agent']], [undefined, 'Agent/1']);
  assert.equal(await evaluate(page, 'navigator.userAgent'), page.getUserAgent());

  page.setUserAgent('');
  await after(page, 'did-stop-loading', () => page._reload(true));
  assert.match(headers['user-agent'], /Gecko\) Chrome\/60\./);
  assert.equal(headers['cache-control'], 'no-cache');
});

appTest('history', async ({ webContents }) => {
  const origin = await serve({ '/': '<script>document.title = location.search</script>' });
  const url = (name) => `${origin}/?${name}`;
  const page = webContents.create({});
  const controller = page.controller();
  const names = () =>
    Array.from({ length: page.getEntryCount() }, (_, i) => page.getURLAtIndex(i).at(-1)).join('');
  const go = (method, ...args) => after(page, 'did-stop-loading', () => page[method](...args));

  assert.deepStrictEqual(
    ask(page, 'getURL', 'getEntryCount', 'getCurrentEntryIndex', 'isInitialBlankNavigation'),
    ['', 0, -1, true],
  );
  page.loadURL(url('x'));
  const loading = load(page, url('a'));
  assert.deepStrictEqual(
    ask(page, 'getURL', 'isLoading', 'isLoadingMainFrame', 'isWaitingForResponse'),
    [url('a'), true, true, true],
  );
  await loading;
  for (const name of 'bc') await load(page, url(name));
  assert.equal(names(), 'abc');
  assert.deepStrictEqual([page.getTitleAtIndex(1), page.getTitleAtIndex(3)], ['?b', '']);
  const ids = [0, 1, 2].map((i) => controller.getEntryAtIndex(i).uniqueId);

  for (const index of [-1, 3]) page.goToIndex(index);
  page.goForward();
  page.goToOffset(2 ** 31 - 1);
  assert.equal(page.isLoading(), false);

  const back = go('goToOffset', -2);
  assert.deepStrictEqual(ask(page, 'getCurrentEntryIndex', 'getLastCommittedEntryIndex'), [0, 2]);
  await back;
  assert.deepStrictEqual(ask(page, 'getURL', 'canGoBack', 'canGoForward'), [url('a'), false, true]);
  assert.deepStrictEqual(
    [0, 1, 2].map((i) => controller.getEntryAtIndex(i).uniqueId),
    ids,
  );

  const refusals = [
    [[], 'Wrong number of arguments'],
    [['1'], '`index` is a required field'],
    [[-1], '`index` must be greater than 0'],
    [[3], '`index` must be less than 2'],
  ];
  for (const [args, message] of refusals) {
    assert.throws(() => controller.removeEntryAtIndex(...args), { message });
  }
  assert.deepStrictEqual(
    [0, 1].map((index) => controller.removeEntryAtIndex(index)),
    [false, true],
  );
  await go('goForward');
  assert.deepStrictEqual([names(), await evaluate(page, 'location.search')], ['ac', '?c']);

  await load(page, url('d'), { shouldReplaceCurrentEntry: true });
  assert.equal(names(), 'ad');
  const [[, , , didReplace]] = await Promise.all([
    once(page, 'navigation-entry-commited'),
    once(page, 'did-navigate-in-page'),
    evaluate(page, 'history.replaceState(0, "", "?e")'),
  ]);
  assert.deepStrictEqual([names(), didReplace], ['ae', true]);

  await after(page, 'did-navigate-in-page', () => page.loadURL(`${url('e')}#f`));
  assert.deepStrictEqual([names(), page.isLoading()], ['aef', false]);
  await after(page, 'did-navigate-in-page', () => page.goBack());
  assert.deepStrictEqual(ask(page, 'getURL', 'isLoading'), [url('e'), false]);
});

appTest('navigation handles and entries describe a form post', async ({ webContents }) => {
  let posts = 0;
  const origin = await serve({
    '/': '<form method="post" action="/moved"></form>',
    '/moved': (request, response) => response.writeHead(307, { Location: '/posted' }).end(),
    '/posted': (request, response) => {
      response.writeHead(201, { 'Content-Type': 'text/html', 'X-Post': ++posts });
      response.end('<title>Done</title>');
    },
  });
  const page = webContents.create({});
  await load(page, origin);

  const expected = {
    getRedirectChain: [`${origin}/moved`, `${origin}/posted`],
    wasServerRedirect: true,
    isPost: true,
    isRendererInitiated: true,
    hasUserGesture: true,
    getPageTransition: 'formSubmit',
    getReloadType: 'none',
    getReferrer: `${origin}/`,
    getPreviousURL: `${origin}/`,
    shouldUpdateHistory: true,
    isExternalProtocol: false,
    getNetErrorCode: 0,
  };
  const handles = [];
  page.once('did-start-navigation', (event, handle) => {
    handles.push(handle);
    const early = ask(handle, 'hasCommitted', 'getPreviousURL', 'getResponseHeaders');
    assert.deepStrictEqual(early, [false, '', {}]);
  });
  page.once('did-finish-navigation', (event, handle) => {
    handles.push(handle);
    assert.deepStrictEqual(ask(handle, ...Object.keys(expected)), Object.values(expected));
    assert.deepStrictEqual(handle.getResponseHeaders()['x-post'], ['1']);
  });
  await after(page, 'did-stop-loading', () => evaluate(page, 'document.forms[0].submit()'));
  assert.equal(handles.length, 2);
  for (const handle of handles) {
    assert.throws(() => handle.getURL(), /navigation handle is no longer valid/);
  }

  const { uniqueId, timestamp, ...entry } = page.controller().getActiveEntry();
  assert.ok(Math.abs(timestamp - Date.now() / 1000) < 600);
  assert.deepStrictEqual(entry, {
    pageType: 'normal',
    url: `${origin}/posted`,
    referrer: `${origin}/`,
    virtualURL: `${origin}/posted`,
    title: 'Done',
    displayTitle: 'Done',
    viewSourceMode: false,
    transitionType: 'formSubmit',
    hasPostData: true,
    originalRequestURL: `${origin}/moved`,
    isOverridingUserAgent: false,
    httpStatusCode: 201,
    isRestored: false,
    extraHeaders: '',
  });

  page.once('repost-form-warning', (event) => event.preventDefault());
  page.reload();
  assert.equal(page.isLoading(), false);
  await after(page, 'did-stop-loading', () => page.reload());
  assert.deepStrictEqual([posts, page.controller().getActiveEntry().uniqueId], [2, uniqueId]);
});

appTest('web preferences take effect in their own page only', async ({ session, webContents }) => {
  const origin = await serve({
    '/': '<script>document.title = "ran"</script><img src="/dot.svg"><p>text<pre>code',
    '/dot.svg': (request, response) => {
      response.setHeader('Content-Type', 'image/svg+xml');
      response.end('<svg xmlns="http://www.w3.org/2000/svg" width="7" height="7"/>');
    },
  });
  const read = `[document.title, document.images[0].naturalWidth,
    ...['p', 'pre'].map((tag) => getComputedStyle(document.querySelector(tag)).fontSize),
    devicePixelRatio]`;
  const preferences = {
    javascript: false,
    images: false,
    defaultFontSize: 20,
    defaultMonospaceFontSize: 10,
    zoomFactor: 2,
  };
  const page = webContents.create({ ...preferences, session: session.fromPartition(''), isGuest: 1 });
  const mistyped = webContents.create({ javascript: 0, images: 'no', defaultFontSize: 20.5 });
  assert.deepStrictEqual(page.getWebPreferences(), preferences);

  await load(page, origin);
  await load(mistyped, origin);
  assert.deepStrictEqual(await evaluate(page, read), ['', 0, '20px', '10px', 2]);
  assert.deepStrictEqual(await evaluate(mistyped, read), ['ran', 7, '16px', '13px', 1]);
});

appTest('a file page reads other files only when the application lets it', async ({ webContents }) => {
  const folder = writeFiles({ 'page.html': '', 'other/secret.txt': 'secret' });
  const read = `fetch('file://${folder}/other/secret.txt').then((r) => r.text(), () => 'refused')`;
  for (const [preferences, expected] of [
    [{}, 'refused'],
    [{ allowFileAccessFromFileUrls: 'yes' }, 'refused'],
    [{ allowFileAccessFromFileUrls: true }, 'secret'],
  ]) {
    const page = webContents.create(preferences);
    await load(page, `file://${folder}/page.html`);
    assert.equal(await evaluate(page, read), expected, JSON.stringify(preferences));
    page.destroy();
  }
});

appTest('the debugger', async ({ webContents }) => {
  const page = webContents.create({});
  const { debugger: debug } = page;
  const send = (...args) =>
    new Promise((resolve) => debug.sendCommand(...args, (...reply) => resolve(reply)));
  const detaches = [];
  debug.on('detach', (event, reason) => detaches.push(reason));

  debug.sendCommand(42, assert.fail);
  assert.throws(() => debug.attach('2.0'), /Requested protocol version is not supported/);
  debug.attach('1.1');
  assert.throws(() => debug.attach(), /Another debugger is already attached to this target/);
  assert.throws(() => debug.sendCommand(42), TypeError);

  assert.deepStrictEqual(await send('Runtime.evaluate', { expression: '"a\\ud800😀"' }), [
    {},
    { result: { type: 'string', value: 'a\ufffd😀' } },
  ]);
  const [error, result] = await send('No.such');
  assert.deepStrictEqual([error.code, result], [-32601, {}]);
  const huge = { expression: ' '.repeat(100 << 20) };
  await assert.rejects(command(page, 'Runtime.evaluate', huge), /too large/);

  const [, method, params] = await after(debug, 'message', () => send('Runtime.enable'));
  assert.deepStrictEqual(
    [method, typeof params.context.id],
    ['Runtime.executionContextCreated', 'number'],
  );

  // What the debugger turns off is its own.
  await send('Page.disable');
  await load(page, 'data:text/html,<title>kept</title>');

  debug.sendCommand('Runtime.evaluate', { expression: '1' }, assert.fail);
  debug.detach();
  debug.detach();
  debug.sendCommand('Runtime.evaluate', { expression: 'document.title = "sent"' }, assert.fail);
  assert.deepStrictEqual(detaches, ['target closed']);
  assert.equal(await evaluate(page, 'document.title'), 'kept');

  page.forceClose();
  assert.deepStrictEqual([detaches.length, debug.isAttached()], [2, false]);
  assert.throws(() => debug.attach(), /No target available/);
});
