'use strict';

const assert = require('assert');
const { once } = require('events');
const v8 = require('v8');
const vm = require('vm');
const { appTest } = require('./support/harness');
const { buildMenu, clickCenter, focusWindow, openMenus, press, untilMenus } = require('./support/desktop');
const { command, evaluate, serve } = require('./support/pages');
const { click, screenshot, until, untilColor, xdotool } = require('./support/x11');

const BAR_HEIGHT = 20;
const BLUE = '#0000ff';

// A blue page that has the keyboard, and keeps Ctrl+K to itself.
async function openWindow(options) {
  const origin = await serve({
    '/': `<body bgcolor=blue><script>
      addEventListener('keydown', (event) => event.key === 'k' && event.preventDefault());
    </script><input hidden id=field>`,
  });
  const { BrowserWindow } = require('lumeth');
  const window = new BrowserWindow({ x: 100, y: 100, width: 400, height: 300, title: 'Menus', ...options });
  window.loadURL(`${origin}/`);
  await once(window.webContents, 'did-stop-loading');
  await focusWindow('Menus');
  const area = window.getContentBounds();
  await untilColor(area.x + 300, area.y + 5, BLUE);
  return { window, area };
}

// The label of the command that `action` runs.
const commandOf = async (menu, action) => (await Promise.all([once(menu, 'command'), action()]))[0][0];

appTest('a menu keeps its items, and asks its delegate the rest', async ({ Menu }) => {
  const menu = buildMenu([
    { label: 'a', type: 'Check', checked: true },
    '-',
    { label: 'b', checked: true, disabled: true, hidden: true },
  ]);
  menu.setSublabel(2, 'sub');
  const describe = (index) =>
    ['getCommandIdAt', 'getLabelAt', 'getSublabelAt', 'isItemCheckedAt', 'isEnabledAt', 'isVisibleAt'].map((method) => menu[method](index));
  assert.deepEqual([0, 1, 2].map(describe), [
    [0, 'a', '', true, true, true],
    [-1, '', '', false, true, true],
    [2, 'b', 'sub', false, false, false],
  ]);
  assert.throws(() => Menu(), { message: 'Requires constructor call' });
  assert.deepEqual([menu.getIndexOfCommandId(2), menu.getIndexOfCommandId(9)], [2, -1]);
  assert.throws(() => menu.getLabelAt(3), /Invalid menu item index/);
  assert.throws(() => menu.insertSeparator(-1), /Invalid menu item index/);

  const [middle, leaf] = [new Menu(), new Menu()];
  menu.insertSubMenu(0, 5, 'middle', middle);
  middle.insertSubMenu(0, 6, 'leaf', leaf);
  assert.equal(middle.isEnabledAt(0), false, 'there is no delegate');
  for (const wrong of [leaf, menu, {}, null]) {
    assert.throws(() => leaf.insertSubMenu(0, 7, 'wrong', wrong), /argument at index 3/);
  }
  menu.destroy();
  assert.equal(middle.isDestroyed(), false);
  await until(() => middle.isDestroyed() && leaf.isDestroyed());
});

appTest('a menu that was dropped is collected, and spares the submenus in use', async ({ Menu }) => {
  v8.setFlagsFromString('--expose-gc');
  const shared = new Menu();
  const dropped = new WeakRef(buildMenu([{ label: 'own', submenu: [] }]));
  dropped.deref().insertSubMenu(0, 1, 'shared', shared);
  await until(() => (vm.runInNewContext('gc')(), !dropped.deref()));

  // Menus end in the order they were given up.
  const [parent, child] = [new Menu(), new Menu()];
  parent.insertSubMenu(0, 1, '', child);
  parent.destroy();
  await until(() => child.isDestroyed());
  assert.equal(shared.isDestroyed(), false);
});

appTest('a menu bar shows and runs its items', async () => {
  const { window, area } = await openWindow({ useContentSize: true });
  const menu = buildMenu([
    { label: '&File', submenu: [{ label: 'Hidden', hidden: true }, { label: '&Open' }] },
    { label: '&Edit', submenu: [{ label: 'More', submenu: [{ label: 'Deep' }] }] },
    { label: '&Quit', run: () => window.destroy() },
  ]);
  assert.throws(() => window.setMenu(undefined), { name: 'TypeError', message: 'Invalid Menu' });
  window.setMenu(menu);
  assert.deepEqual(window.getContentBounds(), { ...area, y: area.y + BAR_HEIGHT });
  await until(async () => (await screenshot())(area.x + 300, area.y + 5) !== BLUE);
  const [file, edit, quit] = [15, 55, 95].map((x) => [area.x + x, area.y + 10]);

  await click(...file);
  const [fileMenu] = await untilMenus(1);
  assert.deepEqual([fileMenu.x, fileMenu.y], [area.x, area.y + BAR_HEIGHT - 1]);
  assert.equal(await commandOf(menu, () => clickCenter(fileMenu)), '&Open');

  await click(...file);
  await untilMenus(1);
  await xdotool('mousemove', ...edit);
  await until(async () => (await untilMenus(1))[0].x > fileMenu.x);
  await clickCenter((await untilMenus(1))[0]);
  const [, deep] = await untilMenus(2);
  assert.equal(await commandOf(menu, () => clickCenter(deep)), 'Deep');

  await press('alt+f');
  await untilMenus(1);
  assert.equal(await commandOf(menu, () => press('o')), '&Open');

  assert.equal(await commandOf(menu, () => click(...quit)), '&Quit');
  assert.ok(window.isDestroyed());
});

appTest('a lone Alt toggles a bar that hides itself', async () => {
  const { window, area } = await openWindow({ autoHideMenuBar: true });
  const menu = buildMenu([{ label: '&File', submenu: [{ label: 'Sync', accelerator: 'F5' }] }]);
  window.setMenu(menu);
  // Keys are handled in order, so once F5 has run its command the others are done with.
  const isVisibleAfter = async (...keys) => {
    await commandOf(menu, () => press(...keys, 'F5'));
    return window.isMenuBarVisible();
  };

  assert.equal(await isVisibleAfter('alt+x'), false);
  assert.equal(await isVisibleAfter('alt'), true);
  await until(async () => (await screenshot())(area.x + 300, area.y + 5) !== BLUE);
  assert.equal(await isVisibleAfter('alt'), false);
  await untilColor(area.x + 300, area.y + 5, BLUE);

  await press('alt+f');
  await untilMenus(1);
  assert.equal(window.isMenuBarVisible(), true);
  window.setMenu(null);
  await untilMenus(0);
  await untilColor(area.x + 300, area.y + 5, BLUE);
});

appTest('a menu that is about to show may pull anything away', async ({ Menu }) => {
  const { window, area } = await openWindow();
  const actions = [
    (submenu) => submenu.destroy(),
    () => window.setMenu(buildMenu([])),
    () => window.setMenu(null),
    () => window.destroy(),
  ];
  for (const action of actions) {
    const [bar, file, submenu] = [new Menu(), buildMenu([{ label: '' }]), buildMenu([{ label: '' }])];
    file.insertSubMenu(0, 0, 'More', submenu);
    bar.insertSubMenu(0, 0, 'File', file);
    window.setMenu(bar);
    submenu.on('will-show', () => action(submenu));
    await Promise.all([once(submenu, 'will-show'), click(area.x + 15, area.y + 10)]);
    await press('Escape');
    await untilMenus(0);
  }
});

appTest('a menu that is being set may set another in its place', async () => {
  const { window, area } = await openWindow({ useContentSize: true });
  for (const replacement of [null, buildMenu([{ label: 'Later', accelerator: 'F8' }])]) {
    const menu = buildMenu([
      {
        label: 'Dropped',
        get accelerator() {
          window.setMenu(replacement);
          return 'F7';
        },
      },
    ]);
    const labels = [];
    menu.on('command', (label) => labels.push(label));
    window.setMenu(menu);
    assert.equal(window.isMenuBarVisible(), Boolean(replacement));
    assert.deepEqual(window.getContentBounds(), { ...area, y: area.y + (replacement ? BAR_HEIGHT : 0) });
    if (replacement) assert.equal(await commandOf(replacement, () => press('F7', 'F8')), 'Later');
    assert.deepEqual(labels, []);
    window.setMenu(null);
  }
});

appTest('an accelerator fires unless the page prevented the key', async () => {
  const { window } = await openWindow({ frame: false });
  const menu = buildMenu([
    { label: 'prevented', accelerator: 'Ctrl+K' },
    { label: 'overridden', accelerator: 'Ctrl+J' },
    { label: 'more', submenu: [{ label: 'disabled', accelerator: 'CmdOrCtrl+J', disabled: true }] },
    { label: 'plus', accelerator: 'Ctrl+Plus' },
    { label: 'last', accelerator: 'F9', run: () => menu.destroy() },
  ]);
  window.setMenu(menu);
  assert.equal(window.isMenuBarVisible(), false);
  const labels = [];
  menu.on('command', (label) => labels.push(label));

  await press('ctrl+k', 'ctrl+j', 'ctrl+equal', 'ctrl+plus', 'F9', 'ctrl+plus');
  await until(() => menu.isDestroyed());
  const next = buildMenu([{ label: 'next', accelerator: 'F8' }]);
  window.setMenu(next);
  await commandOf(next, () => press('F8'));
  assert.deepEqual(labels, ['disabled', 'plus', 'last']);
});

appTest('menus nest as deep as a script makes them, and give their memory back', async ({ app, Menu }) => {
  v8.setFlagsFromString('--expose-gc');
  const collect = vm.runInNewContext('gc');
  const { window } = await openWindow();
  const resident = () => (collect(), app.sendMemoryPressureAlert(), process.memoryUsage().rss);
  const before = resident();

  const DEPTH = 100_000;
  const nest = {
    'from the top': (leaf) => {
      const top = new Menu();
      let menu = top;
      for (let level = 0; level < DEPTH; level++) {
        const submenu = new Menu();
        menu.insertSubMenu(0, 0, '', submenu);
        menu = submenu;
      }
      menu.insertSubMenu(0, 0, '', leaf);
      return top;
    },
    'from the bottom': (leaf) => {
      let menu = leaf;
      for (let level = 0; level < DEPTH; level++) {
        const parent = new Menu();
        parent.insertSubMenu(0, 0, '', menu);
        menu = parent;
      }
      return menu;
    },
  };
  for (const [order, build] of Object.entries(nest)) {
    const leaf = buildMenu([{ label: order, accelerator: 'F6' }]);
    const top = build(leaf);
    assert.throws(() => leaf.insertSubMenu(0, 1, 'loop', top), /argument at index 3/, order);
    window.setMenu(top);
    assert.equal(await commandOf(leaf, () => press('F6')), order);
    window.setMenu(null);
    top.destroy();
    await until(() => leaf.isDestroyed());
  }
  // Once cleared, a menu is no longer above its former submenus.
  const [upper, lower] = [new Menu(), new Menu()];
  upper.insertSubMenu(0, 0, '', lower);
  assert.throws(() => lower.insertSubMenu(0, 0, '', upper), /argument at index 3/);
  upper.clear();
  upper.insertSubMenu(0, 0, '', new Menu());
  lower.insertSubMenu(0, 0, '', upper);
  window.destroy();
  // The sanitizer keeps freed memory aside.
  if (!process.env.ASAN_OPTIONS) await until(() => resident() < 1.1 * before);
});

appTest('keys reach the menu from a text field, and from a page that has crashed', async () => {
  const { window } = await openWindow();
  const page = window.webContents;
  const menu = buildMenu([
    { label: '&File', submenu: [{ label: '&Open' }] },
    { label: 'Stop', accelerator: 'Esc' },
    { label: 'Reload', accelerator: 'Ctrl+R' },
  ]);
  window.setMenu(menu);

  for (const type of ['text', 'password']) {
    await evaluate(page, `field.hidden = false; field.type = '${type}'; field.value = ''; field.focus()`);
    assert.equal(await commandOf(menu, () => press('a', 'b', 'BackSpace', 'Escape')), 'Stop');
    await press('alt+f');
    await untilMenus(1);
    assert.equal(await commandOf(menu, () => press('o')), '&Open');
    assert.equal(await evaluate(page, 'field.value'), 'a');
  }

  command(page, 'Page.crash').catch(() => {});
  await once(page, 'crashed');
  assert.equal(await commandOf(menu, () => press('ctrl+r')), 'Reload');
});

appTest('a popup appears where asked, and serves once', async () => {
  const { window, area } = await openWindow();
  const commands = [];
  async function popUp(x, y) {
    const menu = buildMenu([{ label: 'Copy' }]);
    menu.on('command', (label, { shiftKey }) => commands.push([label, shiftKey]));
    menu.popupAt(window, x, y, -1);
    return [menu, (await untilMenus(1))[0]];
  }

  const [chosen, shown] = await popUp(10, 20);
  assert.deepEqual([shown.x, shown.y], [area.x + 10, area.y + 20]);
  await xdotool('keydown', 'shift');
  await clickCenter(shown);
  await until(() => chosen.isDestroyed());
  await xdotool('keyup', 'shift');

  await xdotool('mousemove', 600, 500);
  for (const close of [() => press('Escape'), (menu) => menu.closePopupAt(window.id), () => window.destroy()]) {
    const [menu, { x, y }] = await popUp(-1, -1);
    assert.deepEqual([x, y], [600, 500]);
    await close(menu);
    await until(() => menu.isDestroyed());
    await untilMenus(0);
  }
  assert.deepEqual(commands, [['Copy', true]]);
});

appTest('a popup stays open while windows open', async ({ BrowserWindow }) => {
  for (const popUpFirst of [false, true]) {
    const window = new BrowserWindow({ x: 100, y: 100, width: 400, height: 300, show: false });
    window.loadURL('data:text/html,<body bgcolor=blue>');
    const menu = buildMenu([{ label: 'Copy' }]);
    if (!popUpFirst) window.show();
    menu.popupAt(window, 10, 20, -1);
    if (popUpFirst) window.show();
    const other = new BrowserWindow({ show: false });

    const shown = await until(async () => menu.isDestroyed() || (await openMenus())[0]);
    assert.notEqual(shown, true, 'the menu has closed');
    await untilColor(shown.x + shown.width + 10, shown.y + 5, BLUE);
    assert.notEqual((await screenshot())(shown.x + 5, shown.y + 5), BLUE, 'the window covers the menu');
    assert.equal(await commandOf(menu, () => clickCenter(shown)), 'Copy');
    window.destroy();
    other.destroy();
  }
});
