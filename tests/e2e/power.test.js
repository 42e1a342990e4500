// Power events and keeping awake, against stand-ins for logind, UPower and the screen saver.
'use strict';

const assert = require('assert');
const { execFileSync, spawn } = require('child_process');
const { once } = require('events');
const path = require('path');
const { startService } = require('./support/display');
const { defineApp, defineTask, test } = require('./support/harness');
const { run, until } = require('./support/x11');

// For gdbus: the bus, the service and its object.
const service = (bus, name) => [bus, '--dest', name, '--object-path', `/${name.replace(/\./g, '/')}`];
const LOGIN = service('--system', 'org.freedesktop.login1');
const UPOWER = service('--system', 'org.freedesktop.UPower');
const SCREEN_SAVER = service('--session', 'org.freedesktop.ScreenSaver');

const startBus = () => startService('dbus-daemon', ['--session', '--print-address']);

// The mocks are Debian's, for Debian's Python.
function startMock(env, template) {
  const child = spawn('/usr/bin/python3', ['-m', 'dbusmock', '--template', template], {
    env: { ...process.env, ...env },
    stdio: 'ignore',
  });
  process.on('exit', () => child.kill());
  child.unref();
}

// Answers the environment that leads to them.
async function startDesktop() {
  const env = { DBUS_SYSTEM_BUS_ADDRESS: await startBus(), DBUS_SESSION_BUS_ADDRESS: await startBus() };
  const services = [
    ['logind', '--system', 'org.freedesktop.login1'],
    ['upower', '--system', 'org.freedesktop.UPower'],
    [path.join(__dirname, 'fixtures/screen_saver.py'), '--session', 'org.freedesktop.ScreenSaver'],
  ];
  for (const [template, bus, name] of services) {
    startMock(env, template);
    await run('gdbus', ['wait', bus, '--timeout', 60, name], { env: { ...process.env, ...env } });
  }
  return env;
}

// GVariant's text, of plain strings, numbers and lists, as JSON.
const parse = (text) =>
  JSON.parse(
    text
      .replace(/@\S+ |\b(uint|int)32 /g, '')
      .replace(/'/g, '"')
      .replace(/\(/g, '[')
      .replace(/\)/g, ']')
      .replace(/,\s*]/g, ']'),
  )[0];

const call = async (service, method, ...args) =>
  parse(await run('gdbus', ['call', ...service, '--method', method, ...args]));

const LIST_INHIBITORS = ['call', ...LOGIN, '--method', 'org.freedesktop.login1.Manager.ListInhibitors'];

// [what, who, why, mode] of each.
const inhibitors = async () => parse(await run('gdbus', LIST_INHIBITORS)).map((lock) => lock.slice(0, 4));

const screenSaverHeld = () => call(SCREEN_SAVER, 'org.freedesktop.ScreenSaver.Held');

const untilLocks = (locks) =>
  until(async () => JSON.stringify(await inhibitors()) === JSON.stringify(locks));

// Answers what keeps the screen saver off.
const untilHeld = (locks, held) =>
  until(async () => {
    const [now, saver] = [await inhibitors(), await screenSaverHeld()];
    return JSON.stringify(now) === JSON.stringify(locks) && saver.length === held && saver;
  });

const APP = ['sleep', 'test', 'Halvek', 'block'];
const DISPLAY = ['sleep:idle', 'test', 'Halvek', 'block'];

const keepsAwake = defineTask(async ({ powerSaveBlocker }) => {
  assert.equal(powerSaveBlocker.start('prevent-app-suspension'), 0);
  assert.deepEqual(await untilHeld([APP], 0), []);

  // The display's locks are in place while the system's still holds.
  assert.equal(powerSaveBlocker.start('prevent-display-sleep'), 1);
  const [[first, application, reason, locks]] = await untilHeld([DISPLAY], 1);
  assert.deepEqual([application, reason, locks.includes('sleep')], ['test', 'Halvek', true]);

  // A second request of the same kind takes nothing new, and the first one's end keeps the locks.
  assert.equal(powerSaveBlocker.start('prevent-display-sleep'), 2);
  assert.equal(powerSaveBlocker.stop(1), true);
  assert.equal(powerSaveBlocker.stop(1), false);
  assert.equal(powerSaveBlocker.isStarted(1), false);
  assert.equal(powerSaveBlocker.isStarted(2), true);
  assert.equal(powerSaveBlocker.stop(2), true);
  await untilHeld([APP], 0);
  for (const wrong of ['prevent-display-sleep ', 'Prevent-app-suspension', 1, undefined, {}]) {
    assert.throws(() => powerSaveBlocker.start(wrong), TypeError);
  }
  assert.throws(() => powerSaveBlocker.stop('x'), TypeError);
  assert.equal(powerSaveBlocker.start('prevent-display-sleep'), 3);
  const [[second]] = await untilHeld([DISPLAY], 1);
  assert.equal(second, first + 1);

  assert.equal(powerSaveBlocker.stop(0), true);
  assert.equal(powerSaveBlocker.stop(3), true);
  await untilHeld([], 0);
  assert.equal(powerSaveBlocker.start('prevent-app-suspension'), 4);
  await untilHeld([APP], 0);
});

test('keeps the system and the display awake, one kind at a time', async () => {
  await keepsAwake.run({ env: await startDesktop() });
});

const keepsAwakeAlone = defineTask(async ({ powerSaveBlocker }) => {
  powerSaveBlocker.start('prevent-app-suspension');
  await untilLocks([APP]);
  powerSaveBlocker.start('prevent-display-sleep');
  await untilLocks([DISPLAY]);
  powerSaveBlocker.stop(1);
  await untilLocks([APP]);
  powerSaveBlocker.stop(0);
  await untilLocks([]);
});

test('keeps the system awake where no screen saver answers', async () => {
  const env = await startDesktop();
  await keepsAwakeAlone.run({ env: { ...env, DBUS_SESSION_BUS_ADDRESS: 'disabled:' } });
});

const hearsPower = defineTask(async ({ powerMonitor }) => {
  const delay = ['sleep', 'test', 'Halvek', 'delay'];
  const events = [];
  for (const name of ['suspend', 'resume', 'on-battery', 'on-ac']) {
    powerMonitor.on(name, (event) => events.push([name, typeof event]));
  }
  // The system waits while the listeners run.
  powerMonitor.on('suspend', () => {
    const locks = parse(execFileSync('gdbus', LIST_INHIBITORS, { encoding: 'utf8' }));
    events.push(locks.map((lock) => lock.slice(0, 4)));
  });
  await untilLocks([delay]);

  const sleep = (suspending) =>
    call(LOGIN, 'org.freedesktop.DBus.Mock.EmitSignal', 'org.freedesktop.login1.Manager',
      'PrepareForSleep', 'b', `[<${suspending}>]`);
  await Promise.all([once(powerMonitor, 'suspend'), sleep(true)]);
  await untilLocks([]);
  await Promise.all([once(powerMonitor, 'resume'), sleep(false)]);
  await untilLocks([delay]);

  const battery = (on) =>
    call(UPOWER, 'org.freedesktop.DBus.Properties.Set', 'org.freedesktop.UPower', 'OnBattery', `<${on}>`);
  await Promise.all([once(powerMonitor, 'on-battery'), battery(true)]);
  await Promise.all([once(powerMonitor, 'on-ac'), battery(false)]);
  return events;
});

test('tells of sleep and of the power source, and delays sleep until it has', async () => {
  const events = await hearsPower.run({ env: await startDesktop() });
  assert.deepEqual(events, [
    ['suspend', 'object'],
    [['sleep', 'test', 'Halvek', 'delay']],
    ['resume', 'object'],
    ['on-battery', 'object'],
    ['on-ac', 'object'],
  ]);
});

const tooEarly = defineApp((lumeth) => {
  assert.throws(() => lumeth.powerMonitor, /Cannot initialize "power-monitor" module before app is ready/);
  const id = lumeth.powerSaveBlocker.start('prevent-app-suspension');
  lumeth.app.once('ready', () => lumeth.app.exit(10 + id + lumeth.powerMonitor.listenerCount('resume')));
});

test('has no power monitor before "ready", and a blocker at once', async () => {
  const { code, stderr } = await tooEarly.run();
  assert.equal(code, 10, stderr);
});
