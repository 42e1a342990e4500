// The window of the browser: a tab strip, a toolbar and one <webview> per tab. The application
// (main.js) follows each tab's page and tells this page of it.
'use strict';

const { ipcRenderer } = chrome;
const $ = (id) => document.getElementById(id);

const { partition, urls: startUrls } = ipcRenderer.sendSync('get-start');
const SEARCH = 'https://duckduckgo.com/?q=';

// Each tab: { id, webview, item, url, title, loading, canGoBack, canGoForward, error }. The id is
// its guest's instance id, known once the webview shows the guest.
const tabs = [];
let active = null;

const tabById = (id) => tabs.find((tab) => tab.id === id);

// What the user typed, as a URL: a web address as it stands, else a search.
function toUrl(text) {
  const typed = text.trim();
  if (/^[a-z][a-z0-9+.-]*:/i.test(typed) && !/^[\w.-]+:\d+(\/|$)/.test(typed)) return typed;
  if (/^(localhost|\d+\.\d+\.\d+\.\d+|\[[\da-f:]+\])(:\d+)?(\/|$)/i.test(typed)) return `http://${typed}`;
  if (!/\s/.test(typed) && /^[^/]+\.[a-z]{2,}(:\d+)?(\/|$)/i.test(typed)) return `https://${typed}`;
  return SEARCH + encodeURIComponent(typed);
}

function openTab({ url = 'about:blank', guestInstanceId, background = false } = {}) {
  const webview = document.createElement('webview');
  if (guestInstanceId === undefined) {
    webview.setAttribute('partition', partition);
    webview.setAttribute('src', url);
  } else {
    webview.setAttribute('guestinstance', guestInstanceId);
  }
  const item = $('tab-template').content.firstElementChild.cloneNode(true);
  const tab = { id: null, webview, item, url, title: '', loading: true, canGoBack: false, canGoForward: false };
  tabs.splice(active ? tabs.indexOf(active) + 1 : tabs.length, 0, tab);

  item.addEventListener('mousedown', (event) => {
    if (event.button === 0 && !event.target.closest('.close')) select(tab);
  });
  item.addEventListener('auxclick', (event) => event.button === 1 && closeTab(tab));
  item.querySelector('.close').addEventListener('click', () => closeTab(tab));
  webview.addEventListener('loadstart', (event) => {
    if (event.isTopLevel) update(tab, { url: event.url, error: null, favicon: null });
  });
  webview.addEventListener('loadcommit', (event) => {
    if (!event.isTopLevel) return;
    update(tab, {
      url: event.url,
      canGoBack: event.currentEntryIndex > 0,
      canGoForward: event.currentEntryIndex < event.entryCount - 1,
    });
  });

  $('pages').append(webview);
  renderStrip();
  // The element shows its guest once it is in the document.
  queueMicrotask(() => {
    tab.id = webview.getGuestInstanceId();
    if (tab.id !== null) ipcRenderer.send('watch-tab', tab.id);
  });
  if (!background || !active) select(tab);
  if (url === 'about:blank' && guestInstanceId === undefined) focusAddress();
  return tab;
}

function closeTab(tab) {
  const index = tabs.indexOf(tab);
  if (index < 0) return;
  tabs.splice(index, 1);
  tab.webview.remove();
  tab.item.remove();
  if (tab.id !== null) ipcRenderer.send('tab-command', tab.id, 'close');
  if (tabs.length === 0) return window.close();
  if (tab === active) select(tabs[Math.min(index, tabs.length - 1)]);
  renderStrip();
}

function select(tab) {
  active?.webview.classList.remove('active');
  active = tab;
  tab.webview.classList.add('active');
  tab.webview.focus();
  renderStrip();
  renderToolbar();
}

function update(tab, change) {
  Object.assign(tab, change);
  renderTab(tab);
  if (tab === active) renderToolbar();
}

function renderStrip() {
  $('tabs').replaceChildren(...tabs.map((tab) => tab.item), $('new-tab'));
  tabs.forEach(renderTab);
}

function renderTab(tab) {
  const { item } = tab;
  item.classList.toggle('active', tab === active);
  item.classList.toggle('loading', tab.loading);
  const title = tab.title || (tab.url === 'about:blank' ? 'New tab' : tab.url);
  item.querySelector('.title').textContent = title;
  item.title = title;
  const favicon = item.querySelector('.favicon');
  if (tab.favicon) favicon.style.backgroundImage = `url("${CSS.escape(tab.favicon)}")`;
  else favicon.removeAttribute('style');
}

function renderToolbar() {
  if (!active) return;
  $('back').disabled = !active.canGoBack;
  $('forward').disabled = !active.canGoForward;
  $('reload').textContent = active.loading ? '\u2715' : '\u21bb';
  $('reload').title = active.loading ? 'Stop' : 'Reload (Ctrl+R)';
  const input = $('address').location;
  if (document.activeElement !== input) input.value = active.url === 'about:blank' ? '' : active.url;
  $('security').className = active.url.startsWith('https:') ? 'secure' : '';
  $('zoom').hidden = !active.zoom || active.zoom === 100;
  $('zoom').textContent = `${active.zoom} %`;
  renderFound();
  document.title = active.title ? `${active.title} \u2013 Browser` : 'Browser';
  renderError(active);
}

// A page that could not be loaded says why, in place of the engine's empty error page.
function renderError(tab) {
  $('pages').querySelector('.error')?.remove();
  if (!tab.error) return;
  const box = Object.assign(document.createElement('div'), { className: 'error' });
  box.append(
    Object.assign(document.createElement('h1'), { textContent: 'This page could not be loaded' }),
    Object.assign(document.createElement('div'), { textContent: tab.error.url }),
    Object.assign(document.createElement('code'), { textContent: tab.error.name }),
  );
  $('pages').append(box);
}

function command(name) {
  if (name === 'new-tab') return openTab();
  if (!active) return;
  const index = tabs.indexOf(active);
  if (name === 'close-tab') closeTab(active);
  else if (name === 'next-tab') select(tabs[(index + 1) % tabs.length]);
  else if (name === 'previous-tab') select(tabs[(index - 1 + tabs.length) % tabs.length]);
  else if (name === 'focus-address') focusAddress();
  else if (name === 'toggle-downloads') $('downloads').hidden = !$('downloads').hidden;
  else if (name === 'reload' && active.loading) send(active, 'stop');
  else if (name === 'find') openFind();
  else if (name === 'find-next' || name === 'find-previous') find(name === 'find-next');
  else send(active, name);
}

const send = (tab, name) => tab.id !== null && ipcRenderer.send('tab-command', tab.id, name);

// Find in page: the search runs in the active tab, and each tab keeps what it found.
function openFind() {
  const form = $('find');
  form.hidden = false;
  form.text.focus();
  form.text.select();
}

function find(forward = true) {
  const text = $('find').text.value;
  if ($('find').hidden) openFind();
  if (!active || !text) return;
  ipcRenderer.send('find', active.id, text, forward);
}

function closeFind() {
  $('find').hidden = true;
  for (const tab of tabs) {
    if (tab.found) send(tab, 'stop-find');
    tab.found = null;
  }
  active?.webview.focus();
}

function renderFound() {
  const found = active?.found;
  $('find-count').textContent = !found ? '' : found.matches ? `${found.active} of ${found.matches}` : 'No matches';
}

function focusAddress() {
  const input = $('address').location;
  input.focus();
  input.select();
}

$('new-tab').addEventListener('click', () => openTab());
$('zoom').addEventListener('click', () => command('zoom-reset'));
$('find').addEventListener('submit', (event) => {
  event.preventDefault();
  find(true);
});
$('find').text.addEventListener('input', () => find(true));
$('find').text.addEventListener('keydown', (event) => {
  if (event.key === 'Escape') closeFind();
  else if (event.key === 'Enter' && event.shiftKey) {
    event.preventDefault();
    find(false);
  }
});
$('find-previous').addEventListener('click', () => find(false));
$('find-close').addEventListener('click', closeFind);
$('back').addEventListener('click', () => command('back'));
$('forward').addEventListener('click', () => command('forward'));
$('reload').addEventListener('click', () => command('reload'));
$('devtools').addEventListener('click', () => command('devtools'));
$('address').addEventListener('submit', (event) => {
  event.preventDefault();
  const text = event.target.location.value;
  if (!active || !text.trim()) return;
  const url = toUrl(text);
  update(active, { url, error: null });
  active.webview.src = url;
  event.target.location.blur();
  active.webview.focus();
});
$('address').location.addEventListener('focus', (event) => event.target.select());
$('address').location.addEventListener('keydown', (event) => {
  if (event.key !== 'Escape' || !active) return;
  event.target.value = active.url === 'about:blank' ? '' : active.url;
  active.webview.focus();
});

ipcRenderer.on('command', (event, name) => command(name));
ipcRenderer.on('open-tab', (event, request) => openTab(request));
ipcRenderer.on('tab-state', (event, { id, ...state }) => {
  const tab = tabById(id);
  if (tab) update(tab, state.url ? state : { ...state, url: tab.url });
});
// A site's icon shows once it has loaded: many sites have none where the engine looks first.
ipcRenderer.on('tab-favicon', (event, id, favicon) => {
  const image = new Image();
  image.onload = () => tabById(id) && update(tabById(id), { favicon });
  image.src = favicon;
});
ipcRenderer.on('tab-found', (event, id, found) => tabById(id) && update(tabById(id), { found }));
ipcRenderer.on('tab-error', (event, id, error) => tabById(id) && update(tabById(id), { error }));
ipcRenderer.on('tab-close', (event, id) => tabById(id) && closeTab(tabById(id)));

// Downloads, newest first, on the shelf below the page.
const downloadItems = new Map();

function formatBytes(count) {
  if (count < 1024) return `${count} B`;
  if (count < 1024 ** 2) return `${(count / 1024).toFixed(1)} KB`;
  return `${(count / 1024 ** 2).toFixed(1)} MB`;
}

ipcRenderer.on('download', (event, download) => {
  let item = downloadItems.get(download.id);
  if (!item) {
    item = $('download-template').content.firstElementChild.cloneNode(true);
    for (const button of item.querySelectorAll('button')) {
      button.addEventListener('click', () => ipcRenderer.send('download-command', download.id, button.dataset.command));
    }
    downloadItems.set(download.id, item);
    $('download-list').prepend(item);
    $('downloads').hidden = false;
  }
  const { name, received, total, state, paused } = download;
  Object.assign(item.dataset, { state, paused });
  item.querySelector('.name').textContent = name;
  item.querySelector('.name').title = name;
  const progress = item.querySelector('progress');
  if (total > 0) progress.value = received / total;
  else progress.removeAttribute('value');
  const amount = total > 0 ? `${formatBytes(received)} of ${formatBytes(total)}` : formatBytes(received);
  item.querySelector('.status').textContent =
    state === 'completed' ? formatBytes(received) : state === 'progressing' ? (paused ? `Paused, ${amount}` : amount) : state === 'cancelled' ? 'Cancelled' : 'Failed';
  const running = [...downloadItems.values()].filter((entry) => entry.dataset.state === 'progressing').length;
  $('downloads-badge').hidden = running === 0;
  $('downloads-badge').textContent = running;
});
$('downloads-button').addEventListener('click', () => command('toggle-downloads'));
$('downloads-close').addEventListener('click', () => ($('downloads').hidden = true));

for (const url of startUrls.length ? startUrls : ['about:blank']) openTab({ url, background: tabs.length > 0 });
