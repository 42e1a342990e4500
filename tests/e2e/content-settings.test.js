'use strict';

const assert = require('assert');
const { appTest } = require('./support/harness');
const { evaluate, load, serve } = require('./support/pages');

// A server that notes the path and Cookie header of each request.
async function recordingServer(routes) {
  const seen = [];
  const origin = await serve(
    Object.fromEntries(
      Object.entries(routes).map(([path, body]) => [
        path,
        (request, response) => {
          seen.push([request.url, request.headers.cookie ?? null]);
          const type = path.endsWith('.js') ? 'text/javascript' : 'text/html';
          response.writeHead(200, { 'Content-Type': type }).end(body);
        },
      ]),
    ),
  );
  return { origin, seen };
}

function openPage({ session, webContents }, partition) {
  const contents = webContents.create({ partition });
  const blocked = [];
  contents.on('content-blocked', (event, details) => blocked.push(details));
  return { contents, blocked, settings: session.fromPartition(partition).contentSettings };
}

appTest('contentSettings checks its arguments and refuses patterns that match nothing', (lumeth) => {
  const { settings } = openPage(lumeth, 'arguments');
  for (const [args, message] of [
    [[null, null, 'cookies', ''], 'Wrong number of arguments'],
    [[null, null, 'cookies', '', 'block', 1], 'Wrong number of arguments'],
    [[1, null, 'cookies', '', 'block'], 'primaryPattern is a required field'],
    [['*', 5, 'cookies', '', 'block'], 'contentType is a required field'],
    [['*', null, 'Cookies', '', 'block'], 'contentType is a required field'],
    [['*', null, 'images', null, 'block'], 'setting is a required field'],
    [['*', null, 'images', '', 'ask'], 'setting is a required field'],
  ]) {
    assert.throws(() => settings.set(...args), { message }, JSON.stringify(args));
  }
  assert.throws(() => settings.clearForOneType(), { message: 'Insufficient number of arguments.' });
  assert.throws(() => settings.setDefault('app_banner', 'allow'), TypeError);
  assert.equal(settings.set('a.test:x', null, 'images', '', 'block'), false);
  assert.equal(settings.set(null, undefined, 'cookies', '', 'deny'), true);
  assert.equal(settings.clearForOneType('cookies'), true);
  assert.equal(settings.setDefault('plugins', 'allow'), true);
  assert.equal(settings.setDefault('plugins', 'default'), true);
});

appTest("a cookie rule for one origin keeps the session's cookies from its server only", async (lumeth) => {
  const a = await recordingServer({ '/': 'a' });
  const b = await recordingServer({ '/': 'b' });
  const { contents, settings } = openPage(lumeth, 'cookie-rule');
  // Cookies do not tell ports apart, so both servers are sent this one.
  await new Promise((resolve) =>
    lumeth.session.fromPartition('cookie-rule').cookies.set({ url: a.origin, name: 'jar', value: '1' }, resolve),
  );
  assert.equal(settings.set(a.origin, null, 'cookies', '', 'block'), true);
  const storage = `(() => {
    document.cookie = 'own=1';
    try { localStorage.x = 1; } catch { return document.cookie + ' closed'; }
    return document.cookie + ' open';
  })()`;
  await load(contents, `${a.origin}/`);
  assert.equal(await evaluate(contents, storage), ' closed');
  await load(contents, `${b.origin}/`);
  assert.deepStrictEqual([a.seen, b.seen], [[['/', null]], [['/', 'jar=1']]]);
  assert.equal(await evaluate(contents, storage), 'jar=1; own=1 open');

  settings.set(a.origin, null, 'cookies', '', 'default');
  await load(contents, `${a.origin}/`);
  assert.deepStrictEqual(a.seen[1], ['/', 'jar=1; own=1']);
});

appTest('an image rule stops the request and tells of it', async (lumeth) => {
  const page = '<img src="/pic.svg" onerror="document.title = \'failed\'">';
  const picture = '<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1"/>';
  const a = await recordingServer({ '/': page, '/pic.svg': picture });
  const b = await recordingServer({ '/': page, '/pic.svg': picture });
  const { contents, blocked, settings } = openPage(lumeth, 'image-rule');
  settings.set(a.origin, '*', 'images', '', 'block');

  await load(contents, `${a.origin}/`);
  assert.deepStrictEqual(a.seen.map(([path]) => path), ['/']);
  assert.deepStrictEqual(blocked, [['images', `${a.origin}/pic.svg`]]);
  assert.equal(await evaluate(contents, 'document.title'), 'failed');

  await load(contents, `${b.origin}/`);
  assert.deepStrictEqual(b.seen.map(([path]) => path), ['/', '/pic.svg']);
  assert.equal(blocked.length, 1);
});

appTest('a script rule keeps inline and external scripts from running', async (lumeth) => {
  const page = '<title>none</title><script>document.title = "inline"</script><script src="/s.js"></script>';
  const script = 'document.title += " external"';
  const a = await recordingServer({ '/': page, '/s.js': script });
  const b = await recordingServer({ '/': page, '/s.js': script });
  const { contents, blocked, settings } = openPage(lumeth, 'script-rule');
  settings.set(a.origin, null, 'javascript', '', 'block');

  await load(contents, `${a.origin}/`);
  assert.equal(await evaluate(contents, 'document.title'), 'none');
  assert.deepStrictEqual(a.seen.map(([path]) => path), ['/']);
  assert.deepStrictEqual(blocked[0], ['javascript', `${a.origin}/`]);

  await load(contents, `${b.origin}/`);
  assert.equal(await evaluate(contents, 'document.title'), 'inline external');

  // Without the rule the same page runs again.
  settings.clearForOneType('javascript');
  await load(contents, `${a.origin}/`);
  assert.equal(await evaluate(contents, 'document.title'), 'inline external');
});

appTest('a popup rule keeps the opener from making a page', async (lumeth) => {
  const a = await recordingServer({ '/': 'a', '/popup': 'popup' });
  const b = await recordingServer({ '/': 'b', '/popup': 'popup' });
  const { contents, blocked, settings } = openPage(lumeth, 'popup-rule');
  settings.set(a.origin, null, 'popups', '', 'block');
  const asked = [];
  process.on('should-create-web-contents', (event, opener, type, name, url) => {
    event.preventDefault();
    asked.push(url);
  });

  await load(contents, `${a.origin}/`);
  const told = new Promise((resolve) => contents.once('content-blocked', resolve));
  await evaluate(contents, `void open('/popup')`);
  await told;
  assert.deepStrictEqual(blocked, [['popups', `${a.origin}/popup`]]);

  await load(contents, `${b.origin}/`);
  const opened = new Promise((resolve) => process.once('should-create-web-contents', resolve));
  await evaluate(contents, `void open('/popup')`);
  await opened;
  assert.deepStrictEqual(asked, [`${b.origin}/popup`]);
  assert.deepStrictEqual([a.seen, b.seen].map((seen) => seen.map(([path]) => path)), [['/'], ['/']]);
});
