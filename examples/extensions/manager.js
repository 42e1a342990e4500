'use strict';

const { ipcRenderer } = chrome;
const list = document.getElementById('extensions');

function show(extensions) {
  document.getElementById('empty').hidden = extensions.length > 0;
  list.replaceChildren(
    ...extensions.map(({ id, name, version, description, enabled }) => {
      const item = document.createElement('li');
      item.className = enabled ? 'on' : 'off';
      const text = document.createElement('div');
      const title = Object.assign(document.createElement('strong'), { textContent: name });
      const details = Object.assign(document.createElement('small'), { textContent: `${version} · ${id}` });
      text.append(title, Object.assign(document.createElement('p'), { textContent: description }), details);
      const toggle = Object.assign(document.createElement('input'), {
        type: 'checkbox',
        checked: enabled,
        title: enabled ? 'Turn off' : 'Turn on',
      });
      toggle.setAttribute('role', 'switch');
      toggle.setAttribute('aria-label', `${name} is on`);
      toggle.onchange = () => ipcRenderer.send('switch', id, toggle.checked);
      item.append(text, toggle);
      return item;
    }),
  );
}

ipcRenderer.on('extensions', (event, extensions) => show(extensions));
ipcRenderer.send('list');
