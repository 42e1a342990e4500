// What an application on the runtime can do on the Linux desktop: run as one instance that its own
// links open in, answer a key pressed anywhere, show notifications, and pick a screen or window.
'use strict';

const { pathToFileURL } = require('url');
const { app, BrowserWindow, desktopCapturer, globalShortcut, ipc, session } = require('lumeth');

const SCHEME = 'halvek-demo';
const SHORTCUT = 'Ctrl+Alt+Shift+D';

const linkIn = (argv) => argv.find((argument) => argument.startsWith(`${SCHEME}:`));

let window;
const send = (channel, ...args) => window && !window.isDestroyed() && window.webContents.send(channel, ...args);
const pending = [];

// A second launch, such as one that a halvek-demo: link started, hands its command line over here.
if (
  app.makeSingleInstance((argv) => {
    const link = linkIn(argv);
    if (link) window ? send('link', link) : pending.push(link);
    window?.show();
    window?.focus();
  })
) {
  app.quit();
} else {
  const first = linkIn(process.argv);
  if (first) pending.push(first);
  app.on('ready', start);
}

function start() {
  app.setAsDefaultProtocolClient(SCHEME);

  // The demo's own page may notify; nothing else is granted.
  const own = (url) => url.startsWith('chrome-extension://halvek/') || url.startsWith('chrome://halvek/');
  session.fromPartition('').setPermissionRequestHandler((requestingUrl, pageUrl, permission, callback) => {
    callback(permission === 'notifications' && own(requestingUrl));
  });

  ipc.on('get-start', (event) =>
    event.sendReply(JSON.stringify({ scheme: SCHEME, shortcut: globalShortcut.isRegistered(SHORTCUT) && SHORTCUT, links: pending.splice(0) })),
  );
  ipc.on('find-sources', () => desktopCapturer.startHandling(true, true, { width: 240, height: 150 }));
  desktopCapturer.on('finished', (event, sources) =>
    send('sources', sources.map(({ name, id, thumbnail }) => ({ name, id, picture: thumbnail.toDataURL() }))),
  );

  let presses = 0;
  globalShortcut.register(SHORTCUT, () => send('shortcut', ++presses));

  window = new BrowserWindow({ title: 'Desktop demo', width: 900, height: 640, show: false });
  window.once('ready-to-show', () => window.show());
  window.loadURL(`chrome://halvek${pathToFileURL(__dirname).pathname}/index.html`);
}
