'use strict';

const assert = require('assert');
const { once } = require('events');
const http = require('http');
const { appTest, defineTask, scratch, test } = require('./support/harness');
const { evaluate, serve } = require('./support/pages');
const { click, until, xdotool } = require('./support/x11');

const LOGIN = `<body style="margin:0"><form method="post" action="/done">
  <input name="user" id="user" style="position:absolute;left:10px;top:10px;width:200px;height:30px">
  <input name="pass" id="pass" type="password"
         style="position:absolute;left:10px;top:60px;width:200px;height:30px">
  <button style="position:absolute;left:10px;top:110px">Log in</button></form>
  <iframe id="other" style="position:absolute;left:10px;top:160px;width:300px;height:120px"></iframe>
  <script>onmessage = (event) => event.source.postMessage([user.value, pass.value], '*')</script>`;
const ROUTES = { '/login': LOGIN, '/done': (request, response) => request.resume().on('end', () => response.end('done')) };

// The window's point at the middle of the element.
async function pointOf(window, id) {
  const { x, y } = window.getContentBounds();
  const box = await evaluate(
    window.webContents,
    `(({ left, top, width, height }) => ({ x: left + width / 2, y: top + height / 2 }))(
      document.getElementById('${id}').getBoundingClientRect())`,
  );
  return [Math.round(x + box.x), Math.round(y + box.y)];
}

// Types into the fields as a user does, and sends the form.
async function logIn(window, username, password) {
  const contents = window.webContents;
  await click(...(await pointOf(window, 'user')));
  await until(() => evaluate(contents, `document.activeElement.id === 'user'`));
  await xdotool('key', 'ctrl+a', 'BackSpace');
  await xdotool('type', '--delay', '5', username);
  await click(...(await pointOf(window, 'pass')));
  await xdotool('key', 'ctrl+a', 'BackSpace');
  await xdotool('type', '--delay', '5', password);
  const done = once(contents, 'did-finish-load');
  await xdotool('key', 'Return');
  await done;
}

// Once the store has answered, every decision about earlier logins has been taken.
function storedLogins(autofill) {
  return new Promise((resolve) => autofill.getAutofillableLogins(resolve));
}

function prompts(contents) {
  const heard = [];
  for (const name of ['save-password', 'update-password'])
    contents.on(name, (event, ...args) => heard.push([name, ...args]));
  return heard;
}

const session = defineTask(async ({ BrowserWindow, session }, { origin, other, phase }) => {
  const window = new BrowserWindow({ width: 400, height: 320 });
  const contents = window.webContents;
  const { autofill } = session.fromPartition('');
  const heard = prompts(contents);
  const loaded = once(contents, 'did-finish-load');
  window.loadURL(`${origin}/login`);
  await loaded;
  // A frame of another origin with the same form.
  await evaluate(contents, `new Promise((resolve) => {
    other.onload = resolve;
    other.src = '${other}/login';
  })`);

  if (phase === 'save') {
    await logIn(window, 'alice', 'first secret');
    contents.savePassword();
    await until(async () => (await storedLogins(autofill)).length === 1);
    return { heard, logins: (await storedLogins(autofill)).map(({ username, password }) => [username, password]) };
  }

  // The name fills at once, the password only once the user has clicked in the page.
  const values = `[user.value, pass.value]`;
  await until(async () => (await evaluate(contents, values))[0] === 'alice');
  const before = await evaluate(contents, values);
  await click(...(await pointOf(window, 'pass')));
  await until(async () => (await evaluate(contents, values))[1] === 'first secret');
  const frame = await evaluate(contents, `new Promise((resolve) => {
    onmessage = (event) => resolve(event.data);
    other.contentWindow.postMessage('values', '*');
  })`);

  // A changed password asks for an update, which the store then holds.
  await logIn(window, 'alice', 'second secret');
  contents.updatePassword();
  await until(async () => (await storedLogins(autofill))[0]?.password === 'second secret');
  return { heard, before, frame };
});

test('a login is offered to save, fills after a restart, and asks to update a new password', async () => {
  const server = http.createServer((request, response) => {
    const route = ROUTES[request.url];
    if (typeof route === 'function') return route(request, response);
    response.writeHead(route ? 200 : 404, { 'Content-Type': 'text/html' });
    response.end(route ?? '');
  });
  await once(server.listen(0, '127.0.0.1'), 'listening');
  const { port } = server.address();
  const origin = `http://127.0.0.1:${port}`;
  const other = `http://localhost:${port}`;
  const home = scratch();
  try {
    const saved = await session.run({ home, input: { origin, other, phase: 'save' } });
    assert.deepStrictEqual(saved, {
      heard: [['save-password', 'alice', `${origin}/`]],
      logins: [['alice', 'first secret']],
    });
    const filled = await session.run({ home, input: { origin, other, phase: 'fill' } });
    assert.deepStrictEqual(filled.before, ['alice', '']);
    assert.deepStrictEqual(filled.frame, ['', '']);
    assert.deepStrictEqual(filled.heard, [['update-password', 'alice', `${origin}/`]]);
  } finally {
    server.close();
  }
});

appTest('nothing is offered after "never", nor in a session in memory', async ({ BrowserWindow }) => {
  const origin = await serve(ROUTES);
  const open = async (partition) => {
    const window = new BrowserWindow({ width: 400, height: 320, webPreferences: { partition } });
    const loaded = once(window.webContents, 'did-finish-load');
    window.loadURL(`${origin}/login`);
    await loaded;
    return window;
  };
  const { session } = require('lumeth');
  const window = await open('persist:never');
  const heard = prompts(window.webContents);
  const autofill = session.fromPartition('persist:never').autofill;
  // The answers need a prompt first.
  for (const answer of ['savePassword', 'updatePassword', 'neverSavePassword', 'noUpdatePassword'])
    window.webContents[answer]();
  assert.deepStrictEqual(await new Promise((resolve) => autofill.getBlackedlistLogins(resolve)), []);
  await logIn(window, 'bob', 'hidden');
  assert.deepStrictEqual(heard, [['save-password', 'bob', `${origin}/`]]);
  window.webContents.neverSavePassword();
  await until(async () => (await new Promise((resolve) => autofill.getBlackedlistLogins(resolve))).length);
  await window.webContents.loadURL(`${origin}/login`);
  await once(window.webContents, 'did-finish-load');
  await logIn(window, 'bob', 'hidden');
  assert.deepStrictEqual(await storedLogins(autofill), []);

  const memory = await open('in-memory');
  const unheard = prompts(memory.webContents);
  await logIn(memory, 'carol', 'hidden');
  await storedLogins(session.fromPartition('in-memory').autofill);
  assert.deepStrictEqual([heard.length, unheard], [1, []]);
});
