'use strict';

const assert = require('assert');
const { spawn } = require('child_process');
const { startService } = require('./support/display');
const { defineTask, test } = require('./support/harness');
const { evaluate, load, serve } = require('./support/pages');
const { run, until } = require('./support/x11');

// The page keeps what became of its notifications, by title.
const PAGE = `<script>
  var heard = [];
  function notify(title, options) {
    const notification = new Notification(title, options);
    for (const name of ['show', 'click', 'close', 'error']) {
      notification.addEventListener(name, () => heard.push(title + ' ' + name));
    }
    return notification;
  }
  onmessage = (event) => event.data.notify && notify(event.data.notify);
</script><iframe></iframe>`;

const startDunst = async () => {
  spawn('setpriv', ['--pdeathsig', 'KILL', 'dunst'], { stdio: 'ignore' });
  await run('gdbus', ['wait', '--session', 'org.freedesktop.Notifications']);
};

const history = async () =>
  JSON.parse(await run('dunstctl', ['history'])).data[0].map((entry) => ({
    app: entry.appname.data,
    title: entry.summary.data,
    body: entry.body.data,
  }));
const displayed = async () => Number(await run('dunstctl', ['count', 'displayed']));

// Asks answer the handler's calls in turn, and resolve with what the handler was given.
function askInTurn(session, answers) {
  const asked = [];
  session.setPermissionRequestHandler((...args) => {
    const respond = args.pop();
    asked.push(args);
    const answer = answers.shift();
    if (typeof answer === 'function') answer(respond);
    else respond(answer);
  });
  return asked;
}

const showsNotifications = defineTask(async ({ app, BrowserWindow }) => {
  await startDunst();
  app.setName('Notifier');
  const origin = await serve({ '/page': PAGE, '/frame': PAGE });
  const other = origin.replace('127.0.0.1', 'localhost');
  const window = new BrowserWindow({ show: false });
  const page = window.webContents;
  window.notifyReady();
  await load(page, `${origin}/page`);
  await evaluate(page, `new Promise((loaded) => {
    document.querySelector('iframe').onload = loaded;
    document.querySelector('iframe').src = '${other}/frame';
  })`);
  const heard = () => evaluate(page, 'heard');
  const untilHeard = (event) => until(async () => (await heard()).includes(event));

  assert.equal(await evaluate(page, 'Notification.permission'), 'granted');
  const asked = askInTurn(page.session, [false, true, true, true, true]);
  await evaluate(page, `notify('Denied', { body: 'never shown' })`);
  await evaluate(page, `window.shown = notify('Hello', { body: 'a < b & c' })`);
  await untilHeard('Hello show');
  await until(async () => (await displayed()) === 1);
  await run('dunstctl', ['action']);
  await untilHeard('Hello click');

  await evaluate(page, `notify('Second')`);
  await untilHeard('Second show');
  await run('dunstctl', ['close']);
  await untilHeard('Second close');

  await evaluate(page, `window.third = notify('Third')`);
  await untilHeard('Third show');
  await until(async () => (await displayed()) === 1);
  await evaluate(page, 'third.close()');
  await until(async () => (await displayed()) === 0);

  await evaluate(page, `frames[0].postMessage({ notify: 'Framed' }, '*')`);
  await until(async () => (await history()).some((entry) => entry.title === 'Framed'));

  return { origin, asked, heard: await heard(), history: await history() };
});

test('a page notification asks the handler, and the desktop shows it', async () => {
  const bus = await startService('dbus-daemon', ['--session', '--print-address']);
  const { origin, asked, heard, history } = await showsNotifications.run({
    env: { DBUS_SESSION_BUS_ADDRESS: bus },
  });
  const other = origin.replace('127.0.0.1', 'localhost');
  // Each notification is asked about on its own, with its own origin and no page.
  assert.deepEqual(asked, [
    ...Array(4).fill([`${origin}/`, '', 'notifications']),
    [`${other}/`, '', 'notifications'],
  ]);
  // The denied one never shows, nor fails: the page hears nothing of it.
  assert.deepEqual(heard, [
    'Hello show',
    'Hello click',
    'Second show',
    'Second close',
    'Third show',
    'Third close',
  ]);
  assert.deepEqual(history.reverse(), [
    { app: 'Notifier', title: 'Hello', body: 'a &lt; b &amp; c' },
    { app: 'Notifier', title: 'Second', body: '' },
    { app: 'Notifier', title: 'Third', body: '' },
    { app: 'Notifier', title: 'Framed', body: '' },
  ]);
});
