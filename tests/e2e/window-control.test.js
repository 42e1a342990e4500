// A window's state, bounds and style, as scripts and the window manager see them.
'use strict';

const assert = require('assert');
const { once } = require('events');
const { appTest } = require('./support/harness');
const { evaluate } = require('./support/pages');
const { openWindow, record } = require('./support/windows');
const x11 = require('./support/x11');

const BOUNDS = { x: 101, y: 83, width: 501, height: 377 };
const SCREEN = { x: 0, y: 0, width: 1280, height: 1024 };
const MAXIMIZED = ['MAXIMIZED_HORZ', 'MAXIMIZED_VERT'];
const STATE_EVENTS = [
  'maximize',
  'unmaximize',
  'minimize',
  'restore',
  'enter-full-screen',
  'leave-full-screen',
];

// The server agrees, once the window manager's animations are over.
async function assertBounds(window, bounds) {
  assert.deepEqual(window.getBounds(), bounds);
  const inner = JSON.stringify(window.getContentBounds());
  await x11.until(async () => JSON.stringify(await x11.geometry(window)) === inner);
}

appTest('changes state and comes back to the exact bounds', async () => {
  for (const frame of [true, false]) {
    const window = await openWindow({ ...BOUNDS, frame });
    const log = record(window, STATE_EVENTS);
    for (const [change, events, states, bounds] of [
      [() => window.maximize(), ['maximize'], MAXIMIZED, SCREEN],
      [() => window.maximize(), [], MAXIMIZED, SCREEN],
      [() => window.unmaximize(), ['unmaximize'], [], BOUNDS],
      [() => window.minimize(), ['minimize'], ['HIDDEN']],
      [() => window.restore(), ['restore'], [], BOUNDS],
      [() => window.setFullScreen(false), [], [], BOUNDS],
      [() => window.setFullScreen(true), ['enter-full-screen'], ['FULLSCREEN'], SCREEN],
      [() => window.minimize(), ['minimize'], ['FULLSCREEN', 'HIDDEN']],
      [() => window.restore(), ['enter-full-screen'], ['FULLSCREEN'], SCREEN],
      [() => window.setFullScreen(false), ['leave-full-screen'], [], BOUNDS],
      [() => window.maximize(), ['maximize'], MAXIMIZED, SCREEN],
      [() => (window.hide(), window.show()), [], MAXIMIZED, SCREEN],
      [() => (window.hide(), window.unmaximize(), window.show()), ['unmaximize'], [], BOUNDS],
    ]) {
      change();
      assert.deepEqual(log.splice(0), events, `${change}`);
      assert.equal(window.isMaximized(), states === MAXIMIZED);
      assert.equal(window.isMinimized(), states.includes('HIDDEN'));
      assert.equal(window.isFullScreen(), states.includes('FULLSCREEN'));
      assert.deepEqual(await x11.states(window), states, `${change}`);
      if (bounds) await assertBounds(window, bounds);
    }
    assert.deepEqual(log, []);
    window.destroy();
  }
});

appTest('hears of the changes that the user makes', async () => {
  const window = await openWindow(BOUNDS);
  const id = x11.windowId(window);
  const { x, y, width } = window.getContentBounds();
  const clickMaximizeButton = () => x11.click(x + width - 27, y - 10);
  const wmctrl = (...args) => x11.run('wmctrl', ['-i', '-r', id, ...args]);
  for (const [act, event] of [
    [clickMaximizeButton, 'maximize'],
    [() => wmctrl('-b', 'remove,maximized_vert,maximized_horz'), 'unmaximize'],
    [() => wmctrl('-b', 'add,fullscreen'), 'enter-full-screen'],
    [() => wmctrl('-b', 'remove,fullscreen'), 'leave-full-screen'],
    [() => x11.xdotool('windowminimize', id), 'minimize'],
    [() => x11.xdotool('windowactivate', id), 'restore'],
  ]) {
    await Promise.all([once(window, event), act()]);
  }
  await assertBounds(window, BOUNDS);
});

appTest('keeps the user from the states that its style refuses', async () => {
  const window = await openWindow(BOUNDS);
  const id = x11.windowId(window);
  const { x, y, width } = window.getContentBounds();
  const wmctrl = (...args) => x11.run('wmctrl', ['-i', '-r', id, ...args]);
  const log = record(window, STATE_EVENTS);
  window.setMaximizable(false);
  window.setMinimizable(false);
  for (const act of [
    () => x11.click(x + width - 27, y - 10),
    () => wmctrl('-b', 'add,maximized_vert,maximized_horz'),
    () => x11.xdotool('windowminimize', id),
  ]) {
    await act();
    // The window hears of what the manager does in order.
    await wmctrl('-b', 'add,above');
    await x11.until(() => window.isAlwaysOnTop());
    assert.deepEqual(await x11.states(window), ['ABOVE'], `${act}`);
    assert.deepEqual(log, []);
    window.setAlwaysOnTop(false);
  }
  await assertBounds(window, BOUNDS);

  // Scripts may still.
  window.maximize();
  window.unmaximize();
  window.setMinimizable(true);
  await Promise.all([once(window, 'minimize'), x11.xdotool('windowminimize', id)]);
  assert.deepEqual(log, ['maximize', 'unmaximize', 'minimize']);
});

appTest('starts in the state that its options ask for', async ({ BrowserWindow }) => {
  const options = { ...BOUNDS, fullscreen: true, resizable: false, alwaysOnTop: true, skipTaskbar: true };
  const window = new BrowserWindow(options);
  assert.deepEqual(await x11.states(window), ['ABOVE', 'FULLSCREEN', 'SKIP_TASKBAR']);
  await assertBounds(window, SCREEN);
  window.setFullScreen(false);
  await assertBounds(window, BOUNDS);

  window.setAlwaysOnTop(false);
  window.setSkipTaskbar(false);
  window.setFullScreenable(false);
  window.setFullScreen(true);
  assert.deepEqual(await x11.states(window), []);
  window.setVisibleOnAllWorkspaces(true);
  assert.equal(await x11.property(window, '_NET_WM_DESKTOP'), '4294967295');
});

appTest('fills the screen by its bounds alone without a thick frame', async ({ BrowserWindow }) => {
  const window = new BrowserWindow({ ...BOUNDS, frame: false, thickFrame: false });
  const maximize = () => window.maximize();
  const unmaximize = () => window.unmaximize();
  const enter = () => window.setFullScreen(true);
  const leave = () => window.setFullScreen(false);
  // The work area is the whole screen on this desktop.
  for (const steps of [
    [unmaximize, BOUNDS, maximize, SCREEN, maximize, SCREEN, unmaximize, BOUNDS],
    [leave, BOUNDS, enter, SCREEN, enter, SCREEN, leave, BOUNDS],
    [enter, SCREEN, maximize, SCREEN, leave, SCREEN, unmaximize, BOUNDS],
    [maximize, SCREEN, enter, SCREEN, leave, SCREEN, unmaximize, BOUNDS],
    [maximize, SCREEN, enter, SCREEN, unmaximize, SCREEN, leave, BOUNDS],
    [enter, SCREEN, maximize, SCREEN, unmaximize, SCREEN, leave, BOUNDS],
  ]) {
    for (let index = 0; index < steps.length; index += 2) {
      steps[index]();
      await assertBounds(window, steps[index + 1]);
    }
  }
});

appTest('moves and resizes, and tells the hooks', async ({ BrowserWindow }) => {
  const window = new BrowserWindow({ ...BOUNDS, useContentSize: true });
  assert.deepEqual(window.getContentSize(), [501, 377]);
  assert.ok(window.getSize()[1] > 377);

  const log = record(window, ['move', 'resize']);
  const words = (buffer) => [buffer.readInt16LE(0), buffer.readInt16LE(2)];
  window.hookWindowMessage(3, (wParam, lParam) => log.push(words(lParam)));
  window.hookWindowMessage(5, (wParam, lParam) => log.push(words(lParam)));
  window.setContentBounds({ x: -5, y: 60, width: 300, height: 200 });
  assert.deepEqual(log.splice(0), [[-5, 60], 'move', [300, 200], 'resize']);
  assert.deepEqual(await x11.geometry(window), { x: -5, y: 60, width: 300, height: 200 });

  window.unhookAllWindowMessages();
  window.setResizable(false);
  window.setSize(400, 300);
  assert.deepEqual(log, ['resize']);
  assert.deepEqual(window.getSize(), [400, 300]);
  assert.doesNotMatch(await x11.property(window, '_NET_WM_ALLOWED_ACTIONS'), /RESIZE/);
});

appTest('keeps to its size constraints', async ({ BrowserWindow }) => {
  const most = 2 ** 31 - 1;
  const window = new BrowserWindow({ minWidth: 300, maxHeight: 400 });
  assert.deepEqual(window.getMinimumSize(), [300, 0]);
  assert.deepEqual(window.getMaximumSize(), [most, 400]);
  window.setMinimumSize(0, 0);
  window.setSize(100, 900);
  assert.deepEqual(window.getSize(), [300, 400]);

  window.setMaximumSize(200, 0);
  assert.deepEqual(window.getMaximumSize(), [300, 0]);
  window.setBounds({ x: 0, y: 0, width: most, height: most });
  assert.deepEqual(window.getContentSize()[1], SCREEN.height);

  const large = new BrowserWindow({ width: 1500, enableLargerThanScreen: true, show: false });
  assert.equal(large.getSize()[0], 1500);
});

appTest('takes and gives up the focus', async ({ app, BrowserWindow }) => {
  const first = new BrowserWindow();
  await once(first, 'focus');
  const second = new BrowserWindow({ show: false });
  second.showInactive();
  assert.ok(first.isFocused() && !second.isFocused());

  second.focus();
  await Promise.all([once(first, 'blur'), once(second, 'focus')]);
  await x11.until(() => second.isWebViewFocused());
  app.focus();
  assert.ok(first.isFocused());
  first.blur();
  assert.ok(second.isFocused());
});

appTest("gives its page the keyboard, and follows the page's full screen", async () => {
  const html = '<script>onkeydown = ({ key }) => key === "f" && document.body.requestFullscreen()</script>';
  const window = await openWindow(BOUNDS, `${html}<body style="background: #bf3989">`);
  await x11.untilColor(300, 300, '#bf3989');
  await Promise.all([once(window, 'enter-html-full-screen'), x11.xdotool('key', 'f')]);
  await assertBounds(window, SCREEN);
  await Promise.all([once(window, 'leave-html-full-screen'), x11.xdotool('key', 'Escape')]);
  await assertBounds(window, BOUNDS);
});

appTest('is disabled while a modal child shows', async ({ BrowserWindow }) => {
  const html = '<script>onmousedown = (event) => (document.title += event.clientX)</script>Text';
  const parent = await openWindow({ ...BOUNDS, frame: false }, html);
  const child = new BrowserWindow({ parent, modal: true, width: 100, height: 100, show: false });
  for (const show of [() => child.maximize(), () => (child.minimize(), child.restore())]) {
    show();
    assert.equal(parent.isEnabled(), false, `${show}`);
    child.hide();
    child.unmaximize();
    assert.equal(parent.isEnabled(), true);
  }
  child.show();
  assert.equal(parent.isEnabled(), false);
  await x11.click(BOUNDS.x + 20, BOUNDS.y + 20);
  // The click has arrived once this later request of the server's has.
  await Promise.all([once(child, 'move'), x11.xdotool('windowmove', x11.windowId(child), 700, 9)]);

  child.hide();
  assert.equal(parent.isEnabled(), true);
  child.destroy();
  assert.equal(parent.isEnabled(), true);
  await x11.until(async () => {
    await x11.click(BOUNDS.x + 33, BOUNDS.y + 20);
    return /^\d+$/.test(parent.webContents.getTitle());
  });
  assert.match(parent.webContents.getTitle(), /^(33)+$/);
});

// Holds the button until the window has followed.
async function drag(window, [x, y], [dx, dy], expected) {
  await x11.xdotool('mousemove', x, y, 'mousedown', 1);
  // Qt measures the drag from where the pointer is when it gets round to the press.
  require('lumeth').screen.getCursorScreenPoint();
  await evaluate(window.webContents, '0');
  await x11.until(async () => {
    await x11.xdotool('mousemove', x + dx - 1, y + dy, 'mousemove', x + dx, y + dy);
    return JSON.stringify(await x11.geometry(window)) === JSON.stringify(expected);
  });
  await x11.xdotool('mouseup', 1);
  await x11.awaitWindowManager(); // Which has the pointer until it has seen that.
}

appTest('without a frame, is dragged by its regions and resized by its edges', async () => {
  const html = `<body style="margin: 0">
    <div style="height: 40px; background: #8250df; -webkit-app-region: drag">
      <div style="width: 60px; height: 40px; -webkit-app-region: no-drag"
           onclick="document.title = 'clicked'"></div>
    </div>`;
  const window = await openWindow({ ...BOUNDS, frame: false }, html);
  // Finding the regions takes two round trips to the page.
  await evaluate(window.webContents, '0');
  await evaluate(window.webContents, '0');
  await x11.untilColor(BOUNDS.x + 200, BOUNDS.y + 20, '#8250df');

  const moved = { ...BOUNDS, x: BOUNDS.x + 150, y: BOUNDS.y + 120 };
  await drag(window, [BOUNDS.x + 200, BOUNDS.y + 20], [150, 120], moved);
  const resized = { ...moved, width: moved.width + 70, height: moved.height + 50 };
  await drag(window, [moved.x + moved.width - 2, moved.y + moved.height - 10], [70, 50], resized);

  await x11.click(moved.x + 30, moved.y + 20);
  await x11.until(() => window.webContents.getTitle() === 'clicked');
  await assertBounds(window, resized);
});

// Every command that this desktop has a key or a button for.
const APP_COMMANDS = [
  [['mousemove', 300, 300, 'click', 8], 'browser-backward'],
  [['click', 9], 'browser-forward'],
  ...Object.entries({
    XF86Back: 'browser-backward',
    XF86Forward: 'browser-forward',
    XF86Refresh: 'browser-refresh',
    XF86Reload: 'browser-refresh',
    XF86Stop: 'browser-stop',
    XF86Search: 'browser-search',
    XF86Favorites: 'browser-favorites',
    XF86HomePage: 'browser-home',
    XF86AudioMute: 'volume-mute',
    XF86AudioLowerVolume: 'volume-down',
    XF86AudioRaiseVolume: 'volume-up',
    XF86AudioNext: 'media-nexttrack',
    XF86AudioPrev: 'media-previoustrack',
    XF86AudioStop: 'media-stop',
    XF86AudioPlay: 'media-play_pause',
    XF86Mail: 'launch-mail',
    XF86AudioMedia: 'launch-media-select',
    XF86Launch0: 'launch-app1',
    XF86Launch1: 'launch-app2',
    XF86Calculator: 'launch-app2',
    XF86AudioMicMute: 'microphone-volume-mute',
    // Not by its name, which xdotool takes for its own command.
    '0xff6a': 'help',
    Find: 'find',
    XF86New: 'new',
    XF86Open: 'open',
    XF86Close: 'close',
    XF86Save: 'save',
    Undo: 'undo',
    Redo: 'redo',
    XF86Copy: 'copy',
    XF86Cut: 'cut',
    XF86Paste: 'paste',
    XF86Reply: 'reply-to-mail',
    XF86MailForward: 'forward-mail',
    XF86Send: 'send-mail',
    XF86Spell: 'spell-check',
    XF86Dictate: 'dictate-or-command-control-toggle',
    XF86AudioPause: 'media-pause',
    XF86AudioRecord: 'media-record',
    XF86AudioForward: 'media-fast-forward',
    XF86AudioRewind: 'media-rewind',
    XF86ChannelUp: 'media-channel-up',
    XF86ChannelDown: 'media-channel-down',
  }).map(([key, command]) => [['key', key], command]),
];

// xdotool would give a key that the keymap lacks a code only for the moment of the press, which
// the runtime may see too late.
async function addToKeymap(keys) {
  const keymap = await x11.run('xmodmap', ['-pke']);
  const free = [...keymap.matchAll(/^keycode +(\d+) =\s*$/gm)].map((match) => match[1]);
  const missing = keys.filter((key) => !new RegExp(`\\b${key}\\b`).test(keymap));
  await x11.run('xmodmap', missing.flatMap((key, index) => ['-e', `keycode ${free[index]} = ${key}`]));
}

appTest('reports media keys and side buttons as commands', async () => {
  await addToKeymap(APP_COMMANDS.map(([input]) => input.at(-1)).filter((key) => /^[A-Z]/.test(key)));
  const window = await openWindow(BOUNDS);
  const names = [];
  for (const [input, command] of APP_COMMANDS) {
    const [[, name]] = await Promise.all([once(window, 'app-command'), x11.xdotool(...input)]);
    names.push([input.at(-1), name]);
  }
  assert.deepEqual(names, APP_COMMANDS.map(([input, command]) => [input.at(-1), command]));
});
