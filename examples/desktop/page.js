'use strict';

const { ipcRenderer } = chrome;
const $ = (id) => document.getElementById(id);

function addLink(link) {
  $('links').append(Object.assign(document.createElement('li'), { textContent: link }));
}

const { scheme, shortcut, links } = ipcRenderer.sendSync('get-start');
$('example-link').textContent = `${scheme}://hello`;
links.forEach(addLink);
$('shortcut').textContent = shortcut
  ? `Press ${shortcut} anywhere on the desktop.`
  : 'Another program holds the demo’s shortcut.';

ipcRenderer.on('link', (event, link) => addLink(link));
ipcRenderer.on('shortcut', (event, presses) => {
  $('shortcut').textContent = `${shortcut} pressed ${presses === 1 ? 'once' : `${presses} times`}.`;
});

$('notify').onsubmit = (event) => {
  event.preventDefault();
  const text = event.target.text.value;
  const notification = new Notification('Desktop demo', { body: text });
  notification.onclick = () => ($('notified').textContent = `You clicked “${text}”.`);
  notification.onclose = () => ($('notified').textContent = `“${text}” was closed.`);
  notification.onerror = () => ($('notified').textContent = 'The desktop shows no notifications.');
  $('notified').textContent = `Sent “${text}”.`;
  event.target.reset();
};

$('find').onclick = () => {
  $('find').disabled = true;
  ipcRenderer.send('find-sources');
};

ipcRenderer.on('sources', (event, sources) => {
  $('find').disabled = false;
  $('sources').replaceChildren(
    ...sources.map(({ name, id, picture }) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.append(
        Object.assign(document.createElement('img'), { src: picture, alt: '' }),
        Object.assign(document.createElement('span'), { textContent: name }),
      );
      button.onclick = () => ($('chosen').textContent = `Chosen: ${name} (${id})`);
      item.append(button);
      return item;
    }),
  );
});
