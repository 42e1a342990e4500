// What the desktop around the windows sees and tells: displays, the dock, screen readers.
'use strict';

const assert = require('assert');
const { spawn } = require('child_process');
const { once } = require('events');
const { startService } = require('./support/display');
const { appTest, defineApp, defineTask, test } = require('./support/harness');
const x11 = require('./support/x11');

const SCREEN = { x: 0, y: 0, width: 1280, height: 1024 };

const startBus = async () => ({
  DBUS_SESSION_BUS_ADDRESS: await startService('dbus-daemon', ['--session', '--print-address']),
});

const tooEarly = defineApp((lumeth) => {
  assert.throws(() => lumeth.screen, /Cannot initialize "screen" module before app is ready/);
  lumeth.app.once('ready', () => lumeth.app.exit(lumeth.screen.getAllDisplays().length + 2));
});

test('has no screen before "ready", and one after', async () => {
  const { code, stderr } = await tooEarly.run();
  assert.equal(code, 3, stderr);
});

appTest('describes the display and finds the cursor', async ({ screen, v8Util }) => {
  const display = screen.getPrimaryDisplay();
  const size = { width: SCREEN.width, height: SCREEN.height };
  assert.deepEqual(display, {
    id: display.id,
    bounds: SCREEN,
    workArea: SCREEN,
    size,
    workAreaSize: size,
    scaleFactor: 1,
    rotation: 0,
    touchSupport: 'unavailable',
  });
  assert.equal(v8Util.getHiddenValue(display.bounds, 'simple'), true);
  assert.deepEqual(screen.getDisplayMatching({ x: 2 ** 31 - 9, y: 0, width: 99, height: -1 }), display);
  assert.throws(() => screen.getDisplayNearestPoint({ x: 1.5, y: 0 }), TypeError);

  await x11.xdotool('mousemove', 12, 34);
  assert.deepEqual(screen.getCursorScreenPoint(), { x: 12, y: 34 });
});

appTest('reports the space that a panel takes', async ({ BrowserWindow, screen }) => {
  const panel = ['-id', x11.windowId(new BrowserWindow())];
  const [[, display, metrics]] = await Promise.all([
    once(screen, 'display-metrics-changed'),
    x11.run('xprop', [...panel, '-f', '_NET_WM_STRUT', '32c', '-set', '_NET_WM_STRUT', '0,0,30,0']),
  ]);
  assert.deepEqual(metrics, ['workArea']);
  assert.deepEqual(display.workArea, { ...SCREEN, y: 30, height: SCREEN.height - 30 });
});

appTest('reports displays that come and go', async ({ screen }) => {
  const change = async (event, ...args) =>
    (await Promise.all([once(screen, event), x11.run('xrandr', args)]))[0][1];
  const added = await change('display-added', '--setmonitor', 'side', '400/100x300/75+880+0', 'none');
  assert.deepEqual(added.bounds, { x: 880, y: 0, width: 400, height: 300 });
  assert.equal(screen.getAllDisplays().length, 2);
  assert.equal((await change('display-removed', '--delmonitor', 'side')).id, added.id);
  assert.equal(screen.getAllDisplays().length, 1);
});

appTest(
  'counts in scaled pixels on a dense display',
  { env: { QT_SCALE_FACTOR: '2' } },
  async ({ BrowserWindow, screen }) => {
    assert.equal(screen.getPrimaryDisplay().scaleFactor, 2);
    const bounds = { x: 20, y: 30, width: 200, height: 100 };
    const window = new BrowserWindow({ ...bounds, frame: false });
    assert.deepEqual(window.getBounds(), bounds);
    assert.deepEqual(await x11.geometry(window), { x: 40, y: 60, width: 400, height: 200 });
  },
);

const showsProgress = defineTask(async ({ app, BrowserWindow }) => {
  const monitor = spawn('dbus-monitor', ["interface='com.canonical.Unity.LauncherEntry'"]);
  let heard = '';
  monitor.stdout.on('data', (text) => (heard += text));
  const hear = async (pattern) => {
    while (!pattern.test(heard)) await once(monitor.stdout, 'data');
  };
  await hear(/NameLost/);

  const window = new BrowserWindow({ show: false });
  window.setProgressBar(0.25);
  await hear(/application:\/\/lumeth\.app\.test\.desktop.*double 0.25.*"progress-visible"\s+variant\s+boolean true/s);
  app.setAppUserModelId('org.example/Demo');
  window.setProgressBar(0.5);
  await hear(/application:\/\/org\.example_Demo\.desktop.*double 0.5/s);
  window.destroy();
  await hear(/"progress-visible"\s+variant\s+boolean false/);
  monitor.kill();
});

test('tells the dock of progress until the window goes', async () => {
  await showsProgress.run({ env: await startBus() });
});

appTest('names the desktop entry of its application as its class', async ({ app, BrowserWindow }) => {
  // Until the window is mapped, it has the toolkit's class.
  const untilClass = (window, id) =>
    x11.until(async () => (await x11.property(window, 'WM_CLASS')) === `"${id}", "${id}"`);
  await untilClass(new BrowserWindow(), 'lumeth.app.test');
  app.setAppUserModelId('.My App');
  await untilClass(new BrowserWindow(), '_My_App');
});

appTest('puts a badge on the icon, and has no thumbnail', async ({ BrowserWindow, nativeImage }) => {
  const square = async (color) =>
    nativeImage.createFromBuffer(
      await x11.run('convert', ['-size', '64x64', `xc:${color}`, 'png:-'], { encoding: 'buffer' }),
    );
  const [blue, red] = [await square('blue'), await square('red')];
  const window = new BrowserWindow({ icon: blue });
  const iconHas = async (argb) => {
    const format = ['-notype', '-len', 1e6, '32x', '_NET_WM_ICON'];
    return (await x11.run('xprop', ['-id', x11.windowId(window), ...format])).includes(argb);
  };
  window.setOverlayIcon(red, 'Unread');
  await x11.until(async () => (await iconHas('0xffff0000')) && (await iconHas('0xff0000ff')));
  window.setOverlayIcon(null, '');
  await x11.until(async () => !(await iconHas('0xffff0000')));

  assert.throws(() => window.setThumbarButtons([{ tooltip: 'No icon' }]), TypeError);
  assert.equal(window.setThumbarButtons([{ icon: red }]), false);
});

const meetsScreenReader = defineTask(async ({ app, BrowserWindow }) => {
  new BrowserWindow();
  assert.equal(app.isAccessibilitySupportEnabled(), false);
  const [[, enabled]] = await Promise.all([
    once(app, 'accessibility-support-changed'),
    x11.run('dbus-send', [
      ...['--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus'],
      ...['org.freedesktop.DBus.Properties.Set', 'string:org.a11y.Status'],
      ...['string:ScreenReaderEnabled', 'variant:boolean:true'],
    ]),
  ]);
  assert.equal(enabled, true);
});

test('reports a screen reader', async () => {
  await meetsScreenReader.run({ env: await startBus() });
});
