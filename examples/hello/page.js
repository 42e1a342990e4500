'use strict';

const { ipcRenderer } = chrome;
const $ = (id) => document.getElementById(id);

function showMessage(from, text) {
  const item = Object.assign(document.createElement('li'), { className: from, textContent: text });
  $('messages').append(item);
  item.scrollIntoView({ block: 'nearest' });
}

function greet(name) {
  showMessage('page', name);
  ipcRenderer.send('greet', name);
}

function showAccent(accent) {
  document.documentElement.dataset.accent = accent;
  $('accents').accent.value = accent;
}

ipcRenderer.on('greeting', (event, text) => showMessage('application', text));

$('greet').onsubmit = (event) => {
  event.preventDefault();
  greet(event.target.person.value);
  event.target.reset();
};

$('accents').onchange = ({ target }) => {
  showAccent(target.value);
  ipcRenderer.send('set-accent', target.value);
};

const { accent = 'iris', launches, versions } = ipcRenderer.sendSync('get-state');
showAccent(accent);
$('launches').textContent = launches;
$('launches-unit').textContent = launches === 1 ? 'launch so far' : 'launches so far';
$('versions').textContent = `Halvek ${versions.Halvek} · Node.js ${versions.node}`;
greet('World');
