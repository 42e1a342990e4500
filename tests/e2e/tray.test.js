'use strict';

const assert = require('assert');
const { spawn } = require('child_process');
const { once } = require('events');
const { defineApp, defineTask, appTest, test } = require('./support/harness');
const { buildMenu, clickCenter, openMenus, picture, press, untilMenus } = require('./support/desktop');
const { startService } = require('./support/display');
const { run, screenshot, until, xdotool } = require('./support/x11');

// The program ends with the runtime, and shares its output so that the next test waits for that.
const startProgram = (...command) =>
  spawn('setpriv', ['--pdeathsig', 'KILL', ...command], { stdio: ['ignore', 'inherit', 'ignore'] });

const startTray = () => startProgram('trayer', '--edge', 'top', '--align', 'left', '--height', '32');

const imageOf = (color) => require('lumeth').nativeImage.createFromBuffer(picture('32x32', color));

// A tray that only its own listeners refer to would be collected.
const createTray = (color) => (globalThis.keptTray = new (require('lumeth').Tray)(imageOf(color)));

// Waits until the screen shows `color` where the tray says that it is, and answers those bounds.
const untilShown = (tray, color) =>
  until(async () => {
    const bounds = tray.getBounds();
    const pixel = (await screenshot())(bounds.x + (bounds.width >> 1), bounds.y + (bounds.height >> 1));
    return pixel === color && bounds.y < 32 && bounds;
  });

appTest('an icon reports clicks, and outlasts its tray', async () => {
  const tray = createTray('red');
  const panel = startTray();
  const bounds = await untilShown(tray, '#ff0000');

  const [[event, reported]] = await Promise.all([
    once(tray, 'click'),
    xdotool('keydown', 'ctrl+shift').then(() => clickCenter(bounds)),
  ]);
  await xdotool('keyup', 'ctrl+shift');
  assert.deepEqual([event.ctrlKey, event.shiftKey, event.altKey], [true, true, false]);
  assert.deepEqual(reported, bounds);
  await Promise.all([once(tray, 'right-click'), clickCenter(bounds, 3)]);
  // A loaded machine may pull two clicks too far apart.
  let doubled = false;
  tray.on('double-click', () => (doubled = true));
  await until(() => xdotool('click', '--repeat', 2, '--delay', 20, 1).then(() => doubled));

  panel.kill();
  await once(panel, 'exit');
  tray.setImage(imageOf('blue'));
  startTray();
  const again = await untilShown(tray, '#0000ff');
  tray.on('click', () => tray.destroy());
  await clickCenter(again);
  await until(async () => (await screenshot())(again.x + 16, again.y + 16) !== '#0000ff');
});

appTest('an icon shows its menu, time and again', async () => {
  startTray();
  const tray = createTray('lime');
  tray.on('right-click', () => assert.fail('The menu takes right clicks'));
  tray.popUpContextMenu();
  const item = { label: 'Quit' };
  const menu = buildMenu([item]);
  tray.setContextMenu(menu);
  const bounds = await untilShown(tray, '#00ff00');

  for (const show of [() => clickCenter(bounds, 3), () => tray.popUpContextMenu(), () => clickCenter(bounds, 3)]) {
    await show();
    const [shown] = await untilMenus(1);
    const [[label]] = await Promise.all([once(menu, 'command'), clickCenter(shown)]);
    assert.equal(label, 'Quit');
    await untilMenus(0);
  }

  tray.popUpContextMenu(buildMenu([item]), { x: 300, y: 200 });
  const [{ x, y }] = await untilMenus(1);
  assert.deepEqual([x, y], [300, 200]);
  await press('Escape');
  await untilMenus(0);

  menu.on('will-show', () => {
    menu.destroy();
    tray.destroy();
  });
  await clickCenter(bounds, 3);
  await until(async () => tray.isDestroyed() && (await openMenus()).length === 0);
});

const showsBalloons = defineTask(async () => {
  startProgram('dunst');
  await run('gdbus', ['wait', '--session', 'org.freedesktop.Notifications']);
  const tray = createTray('red');
  assert.throws(() => tray.displayBalloon({ title: 'only' }), {
    message: "'title' and 'content' must be defined",
  });

  const events = [];
  for (const name of ['balloon-show', 'balloon-click', 'balloon-closed']) {
    tray.on(name, () => events.push(name));
  }
  for (const [command, outcome] of [['action', 'balloon-click'], ['close', 'balloon-closed']]) {
    tray.displayBalloon({ title: 'Hello', content: 'a < b', icon: imageOf('red') });
    await once(tray, 'balloon-show');
    await until(async () => (await run('dunstctl', ['count', 'displayed'])).trim() === '1');
    await Promise.all([once(tray, outcome), run('dunstctl', [command])]);
  }
  return events;
});

test('a balloon is a desktop notification', async () => {
  const bus = await startService('dbus-daemon', ['--session', '--print-address']);
  const events = await showsBalloons.run({ env: { DBUS_SESSION_BUS_ADDRESS: bus } });
  assert.deepEqual(events, ['balloon-show', 'balloon-click', 'balloon-show', 'balloon-closed']);
});

const showsBalloonAlone = defineApp(({ app }) =>
  app.once('ready', () => createTray('red').displayBalloon({ title: 'Hello', content: 'Nobody' })),
);

test('a balloon that no service shows says so', async () => {
  const child = await showsBalloonAlone.start();
  let ended = false;
  child.finished.then(() => (ended = true));
  const says = () => child.output.stderr.includes('Unable to create status tray balloon');
  while (!says() && !ended) await Promise.race([once(child.stderr, 'data'), child.finished]);
  child.kill();
  await child.finished;
  assert.ok(says(), child.output.stderr);
});

const tooEarly = defineApp(({ Tray, nativeImage }) => new Tray(nativeImage.createEmpty()));

test('there is no tray before the application is ready', async () => {
  assert.match((await tooEarly.run()).stderr, /Cannot create Tray before app is ready/);
});
