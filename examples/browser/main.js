// A small tabbed browser. Its window shows ui/browser.html, a privileged page whose tabs are
// <webview> guests. This script follows the guests' pages, opens the tabs that they ask for, keeps
// the downloads, and tells the window of all of it.
'use strict';

const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { app, BrowserWindow, Menu, ipc, session, shell, webContents } = require('lumeth');

// Where the browser's cookies, storage and history live, apart from the application's own.
const PARTITION = 'persist:browser';

// The pages to open at start: the URLs on the command line, else a new tab.
const startUrls = process.argv.slice(1).filter((argument) => /^[a-z][a-z0-9+.-]*:\/\/./i.test(argument));

let window;
const send = (channel, ...args) => window && !window.isDestroyed() && window.webContents.send(channel, ...args);

const guestById = (id) => webContents.getAllWebContents().find((page) => page.guestInstanceId === id);

// Tells the window what it shows of a tab, whenever that changes.
function watchTab(page) {
  const id = page.guestInstanceId;
  const state = () => ({
    id,
    url: page.getURL(),
    title: page.getTitle(),
    loading: page.isLoading(),
    canGoBack: page.canGoBack(),
    canGoForward: page.canGoForward(),
    zoom: page.getZoomPercent(),
  });
  const update = () => send('tab-state', state());
  for (const name of ['did-start-loading', 'did-stop-loading', 'did-navigate', 'did-navigate-in-page', 'page-title-updated']) {
    page.on(name, update);
  }
  page.on('contents-zoom-change', update);
  page.on('found-in-page', (event, { matches, activeMatchOrdinal }) =>
    send('tab-found', id, { matches, active: activeMatchOrdinal }),
  );
  page.on('page-favicon-updated', (event, urls) => send('tab-favicon', id, urls[0] ?? ''));
  page.on('did-fail-load', (event, code, name, url, isMainFrame) => {
    if (isMainFrame && code !== -3) send('tab-error', id, { code, name, url });
  });
  page.on('close', () => send('tab-close', id));
  update();
}

function startDownloads(browsing) {
  const folder = app.getPath('downloads');
  let lastId = 0;
  browsing.on('will-download', (event, item) => {
    const id = ++lastId;
    item.setSavePath(freePath(folder, item.getFilename()));
    const report = (state = item.getState()) =>
      send('download', {
        id,
        name: path.basename(item.getSavePath()),
        received: item.getReceivedBytes(),
        total: item.getTotalBytes(),
        state,
        paused: item.isPaused(),
      });
    item.on('updated', (event, state) => report(state));
    item.on('done', (event, state) => {
      report(state);
      downloads.delete(id);
      finished.set(id, item.getSavePath());
    });
    downloads.set(id, item);
    report('progressing');
  });
}

// Live downloads by id, and the files of those that ended.
const downloads = new Map();
const finished = new Map();

// "name.txt", else "name (2).txt", and so on: a download never replaces a file.
function freePath(folder, name) {
  const { name: stem, ext } = path.parse(name);
  for (let count = 1; ; count++) {
    const candidate = path.join(folder, count === 1 ? name : `${stem} (${count})${ext}`);
    if (!fs.existsSync(candidate)) return candidate;
  }
}

// The window's menu, whose keys work wherever the focus is, in the window's page or in a tab.
function buildMenu() {
  const commands = new Map();
  class CommandMenu extends Menu {
    get delegate() {
      return {
        isCommandIdEnabled: () => true,
        isCommandIdVisible: () => true,
        getAcceleratorForCommandId: (id) => commands.get(id)?.accelerator,
        executeCommand: (flags, id) => commands.get(id)?.run(),
      };
    }
  }
  const menuOf = (items) => {
    const menu = new CommandMenu();
    items.forEach(([label, accelerator, run], index) => {
      if (!label) return menu.insertSeparator(index);
      const id = commands.size + 1;
      commands.set(id, { accelerator, run: typeof run === 'function' ? run : () => send('command', run) });
      menu.insertItem(index, id, label);
    });
    return menu;
  };
  const bar = new CommandMenu();
  bar.insertSubMenu(0, 1000, '&File', menuOf([
    ['New &Tab', 'Ctrl+T', 'new-tab'],
    ['&Close Tab', 'Ctrl+W', 'close-tab'],
    [],
    ['&Quit', 'Ctrl+Q', () => app.quit()],
  ]));
  bar.insertSubMenu(1, 1002, '&Edit', menuOf([
    ['&Find', 'Ctrl+F', 'find'],
    ['Find &Next', 'F3', 'find-next'],
    ['Find &Previous', 'Shift+F3', 'find-previous'],
  ]));
  bar.insertSubMenu(2, 1001, '&View', menuOf([
    ['&Reload', 'Ctrl+R', 'reload'],
    ['&Back', 'Alt+Left', 'back'],
    ['&Forward', 'Alt+Right', 'forward'],
    ['Open &Location', 'Ctrl+L', 'focus-address'],
    ['&Developer Tools', 'F12', 'devtools'],
    [],
    ['Zoom &In', 'Ctrl+=', 'zoom-in'],
    ['Zoom &Out', 'Ctrl+-', 'zoom-out'],
    ['&Actual Size', 'Ctrl+0', 'zoom-reset'],
    [],
    ['&Next Tab', 'Ctrl+Tab', 'next-tab'],
    ['&Previous Tab', 'Ctrl+Shift+Tab', 'previous-tab'],
    ['&Downloads', 'Ctrl+J', 'toggle-downloads'],
  ]));
  return bar;
}

app.on('ready', () => {
  const browsing = session.fromPartition(PARTITION);
  startDownloads(browsing);

  ipc.on('get-start', (event) => event.sendReply(JSON.stringify({ partition: PARTITION, urls: startUrls })));
  ipc.on('watch-tab', (event, id) => {
    const page = guestById(id);
    if (page) watchTab(page);
  });
  ipc.on('tab-command', (event, id, name) => {
    const page = guestById(id);
    if (!page) return;
    if (name === 'back') page.goBack();
    else if (name === 'forward') page.goForward();
    else if (name === 'reload') page.reload();
    else if (name === 'stop') page.stop();
    else if (name === 'devtools') page.isDevToolsOpened() ? page.closeDevTools() : page.openDevTools();
    else if (name === 'close') page.forceClose();
    else if (name === 'stop-find') page.stopFindInPage('clearSelection');
    else if (['zoom-in', 'zoom-out', 'zoom-reset'].includes(name)) {
      if (name === 'zoom-in') page.zoomIn();
      else if (name === 'zoom-out') page.zoomOut();
      else page.zoomReset();
      send('tab-state', { id, zoom: page.getZoomPercent() });
    }
  });
  ipc.on('find', (event, id, text, forward) => {
    const page = guestById(id);
    if (page && typeof text === 'string' && text) page.findInPage(text, { forward: forward !== false });
  });
  ipc.on('download-command', (event, id, name) => {
    const item = downloads.get(id);
    if (name === 'cancel') item?.cancel();
    else if (name === 'pause') item?.pause();
    else if (name === 'resume') item?.resume();
    else if (name === 'open' && finished.has(id)) shell.openItem(finished.get(id));
    else if (name === 'show' && finished.has(id)) shell.showItemInFolder(finished.get(id));
  });

  // Pages that the tabs open become tabs: a window.open or a target of "_blank" as a guest that
  // exists already, a link clicked with Ctrl or the middle button as a URL to load.
  process.on('add-new-contents', (event, source, contents, disposition) => {
    if (!contents.isGuest()) return event.preventDefault();
    send('open-tab', { guestInstanceId: contents.guestInstanceId, background: disposition === 'background-tab' });
  });
  process.on('open-url-from-tab', (event, source, url, disposition) => {
    send('open-tab', { url: String(url), background: disposition === 'background-tab' });
  });

  window = new BrowserWindow({
    title: 'Browser',
    width: 1100,
    height: 760,
    show: false,
    autoHideMenuBar: true,
    backgroundColor: '#dfe3ea',
  });
  window.setMenu(buildMenu());
  window.webContents.on('page-title-updated', (event, title) => window.setTitle(title));
  window.once('ready-to-show', () => window.show());
  window.loadURL(`chrome://halvek${pathToFileURL(__dirname).pathname}/ui/browser.html`);
});
