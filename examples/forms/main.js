'use strict';

// A shop on loopback, whose logins and addresses the application remembers: it draws its own bar
// to ask before it saves a password, and its own popup for the stored addresses. "Import from…"
// brings the logins and cookies of another browser on this machine.
const fs = require('fs');
const http = require('http');
const path = require('path');
const { pathToFileURL } = require('url');
const { app, BrowserWindow, importer, ipc, Menu, session } = require('lumeth');

const privileged = (file) => `chrome://halvek${pathToFileURL(path.join(__dirname, file)).pathname}`;
const BAR_HEIGHT = 40;

function serveShop() {
  const page = fs.readFileSync(path.join(__dirname, 'site.html'));
  const server = http.createServer((request, response) => {
    request.resume().on('end', () => {
      response.writeHead(200, { 'Content-Type': 'text/html' });
      if (request.url === '/welcome') response.end('<p style="font:15px sans-serif;margin:56px 32px">Welcome back. <a href="/">Shop</a>');
      else if (request.url === '/thanks') response.end('<p style="font:15px sans-serif;margin:56px 32px">Thank you. <a href="/">Shop</a>');
      else response.end(page);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(`http://127.0.0.1:${server.address().port}/`)));
}

// A frameless window that follows a place within `owner`.
function overlay(owner, file, size) {
  const window = new BrowserWindow({ ...size, frame: false, show: false, parent: owner, skipTaskbar: true });
  window.loadURL(privileged(file));
  return window;
}

// A menu whose items run what they were given.
class ActionMenu extends Menu {
  get delegate() {
    return {
      isCommandIdEnabled: () => true,
      isCommandIdVisible: () => true,
      executeCommand: (flags, id) => this.actions.get(id)?.(),
    };
  }

  add(label, action) {
    this.actions ??= new Map();
    const id = this.actions.size + 1;
    this.actions.set(id, action);
    this.insertItem(this.getItemCount(), id, label);
  }
}

// "http://*.a.test" is how the importer names a cookie of a domain; a cookie is set on a URL.
function cookieDetails({ url, name, value, domain, path, expiry_date: expiry, secure, httponly }) {
  const host = new URL(url.replace('://*', '://').replace('://.', '://')).host;
  const details = { url: `${secure ? 'https' : 'http'}://${host}${path}`, name, value, path, secure, httpOnly: httponly };
  if (domain.startsWith('.') && url.includes('://*')) details.domain = domain;
  if (expiry) details.expirationDate = expiry;
  return details;
}

// An "Import from…" menu of the browsers found on this machine, which takes their logins and cookies.
function importMenu(window, tell) {
  // Held, so that the menus live as long as the window shows them.
  let menus = [];
  const build = (sources) => {
    const from = new ActionMenu();
    for (const source of sources.filter(({ passwords, cookies }) => passwords || cookies)) {
      from.add(source.name, () => importer.importData({ index: String(source.index), passwords: true, cookies: true }));
    }
    if (from.getItemCount() === 0) from.add('No other browser found', () => {});
    const file = new ActionMenu();
    file.insertSubMenu(0, 100, '&Import from…', from);
    const bar = new Menu();
    bar.insertSubMenu(0, 101, '&File', file);
    window.setMenu(bar);
    menus = [bar, file, from];
  };
  let cookies = 0;
  importer.on('update-supported-browsers', (event, sources) => build(sources));
  importer.on('add-cookies', (event, list) => {
    cookies += list.length;
    const { cookies: jar } = session.fromPartition('');
    for (const cookie of list) jar.set(cookieDetails(cookie), () => {});
  });
  importer.on('import-success', () => {
    tell(`Imported the logins${cookies ? ` and ${cookies} cookies` : ''}.`);
    cookies = 0;
  });
  importer.on('import-dismiss', () => tell('Nothing could be imported.'));
  app.on('show-warning-dialog', () => tell('Close Firefox first, then import again.'));
  build([]);
  importer.initialize();
}

app.on('ready', async () => {
  const { autofill } = session.fromPartition('');
  if (process.argv.includes('--sample-address')) {
    autofill.addProfile({ guid: '', full_name: 'Ann Lee', street_address: '1 Main St', city: 'Springfield', postal_code: '12345' });
  }

  const window = new BrowserWindow({ title: 'Forms', width: 640, height: 560, show: false });
  const contents = window.webContents;
  const bar = overlay(window, 'bar.html', { width: 640, height: BAR_HEIGHT });
  const popup = overlay(window, 'popup.html', { width: 260, height: 120 });
  const place = (overlayWindow, x, y, width, height) => {
    const origin = window.getContentBounds();
    overlayWindow.setBounds({ x: Math.round(origin.x + x), y: Math.round(origin.y + y), width, height });
  };

  let prompt = null;
  const ask = (kind) => (event, username, realm) => {
    prompt = kind;
    bar.webContents.send('prompt', kind, username, realm);
    place(bar, 0, 0, window.getContentBounds().width, BAR_HEIGHT);
    bar.showInactive();
  };
  contents.on('save-password', ask('save'));
  importMenu(window, (text) => {
    prompt = null;
    bar.webContents.send('notice', text);
    place(bar, 0, 0, window.getContentBounds().width, BAR_HEIGHT);
    bar.showInactive();
  });
  contents.on('update-password', ask('update'));
  ipc.on('answer', (event, answer) => {
    if (answer === 'yes') prompt === 'update' ? contents.updatePassword() : contents.savePassword();
    if (answer === 'never') contents.neverSavePassword();
    if (answer === 'no' && prompt === 'update') contents.noUpdatePassword();
    bar.hide();
  });

  contents.on('show-autofill-popup', (event, suggestions, { x, y, height }) => {
    popup.webContents.send('suggestions', suggestions);
    place(popup, x, y + height + 2, 260, Math.min(suggestions.length, 4) * 28 + 6);
    popup.showInactive();
  });
  const hidePopup = () => {
    if (!popup.isVisible()) return;
    popup.hide();
    contents.autofillPopupHidden();
  };
  contents.on('hide-autofill-popup', hidePopup);
  contents.on('did-start-navigation', hidePopup);
  ipc.on('choose', (event, value, frontendId, index) => {
    contents.autofillSelect(value, frontendId, index);
    hidePopup();
  });

  window.on('closed', () => app.quit());
  window.once('ready-to-show', () => window.show());
  window.loadURL(await serveShop());
});
