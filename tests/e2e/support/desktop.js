// Finds and works menus and dialogs as a user would. For use inside the runtime.
'use strict';

const { execFileSync } = require('child_process');
const { click, geometry, run, until, xdotool } = require('./x11');

// The bytes of an image file of one colour, made by another program.
const picture = (size, color, format = 'png') =>
  execFileSync('convert', ['-size', size, `xc:${color}`, `${format}:-`]);

async function search(...criteria) {
  const found = await xdotool('search', '--onlyvisible', ...criteria).catch(() => '');
  return found.split('\n').filter(Boolean);
}

const findWindows = (title) => search('--name', `^${title}$`);

// Waits for the newest window with that title, gives it the keyboard and answers its id.
async function focusWindow(title) {
  const id = await until(async () => (await findWindows(title)).sort((a, b) => a - b).at(-1));
  await xdotool('windowactivate', '--sync', id);
  await until(async () => (await xdotool('getwindowfocus').catch(() => '')) === id);
  return id;
}

// The rectangles of the menus that are open, from left to right.
async function openMenus() {
  const menus = [];
  for (const id of await search('--classname', 'halvek')) {
    try {
      const facts = await run('xwininfo', ['-children', '-stats', '-id', id]);
      const isPopup = /Parent.*the root window[^]*Override Redirect State: yes/.test(facts);
      if (isPopup) menus.push(await geometry(id));
    } catch {
      // It has closed meanwhile.
    }
  }
  return menus.sort((a, b) => a.x - b.x);
}

async function untilMenus(count) {
  return until(async () => {
    const menus = await openMenus();
    return menus.length === count && menus;
  });
}

const clickCenter = ({ x, y, width, height }, button) =>
  click(x + (width >> 1), y + (height >> 1), button);

const press = (...keys) => xdotool('key', ...keys);

// Enters `text`, if any, and presses Enter. Pasted, as typing would race the completion of names.
async function acceptDialog(title, text) {
  await focusWindow(title);
  if (text) require('lumeth').clipboard.writeText(text);
  await (text ? press('ctrl+v', 'Return') : press('Return'));
}

// Builds a Menu from { label, type, submenu, accelerator, checked, disabled, hidden, run } items.
// A separator is '-'. The menu emits "command" with the label and the modifiers, for submenus too.
function buildMenu(items, top) {
  const { Menu } = require('lumeth');
  const menu = new (class extends Menu {
    get delegate() {
      return {
        isCommandIdChecked: (id) => Boolean(items[id].checked),
        isCommandIdEnabled: (id) => !items[id].disabled,
        isCommandIdVisible: (id) => !items[id].hidden,
        getAcceleratorForCommandId: (id) => items[id].accelerator,
        menuWillShow: () => menu.emit('will-show'),
        executeCommand(modifiers, id) {
          items[id].run?.();
          (top ?? menu).emit('command', items[id].label, modifiers);
        },
      };
    }
  })();
  items.forEach((item, id) => {
    if (item === '-') menu.insertSeparator(id);
    else if (item.submenu) menu.insertSubMenu(id, id, item.label, buildMenu(item.submenu, top ?? menu));
    else menu[`insert${item.type ?? ''}Item`](id, id, item.label, 0);
  });
  return menu;
}

module.exports = {
  acceptDialog,
  buildMenu,
  clickCenter,
  findWindows,
  focusWindow,
  openMenus,
  picture,
  press,
  untilMenus,
};
