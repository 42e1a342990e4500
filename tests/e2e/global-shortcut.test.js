'use strict';

const assert = require('assert');
const { spawn } = require('child_process');
const { once } = require('events');
const path = require('path');
const { appTest, buildFolder } = require('./support/harness');
const { focusWindow, press } = require('./support/desktop');
const { run, until } = require('./support/x11');

// The program ends with the runtime.
const startProgram = (command, args) =>
  spawn('setpriv', ['--pdeathsig', 'KILL', command, ...args], { stdio: ['pipe', 'pipe', 'ignore'] });

// Gives the keyboard to a window of another program, and tells which function keys reached it.
async function focusOtherProgram() {
  let output = '';
  startProgram('xev', ['-event', 'keyboard'])
    .stdout.setEncoding('utf8')
    .on('data', (text) => (output += text));
  await focusWindow('Event Tester');
  const pressed = () =>
    [...output.matchAll(/^KeyPress event[^]*?\(keysym 0x\w+, (\w+)\)/gm)].map(([, name]) => name);
  // The server tells every program of a new keymap when the first key comes from xdotool.
  await press('space');
  await until(() => pressed().includes('space'));
  const functionKeys = () => pressed().filter((name) => /^F\d+$/.test(name));
  // F10 is the last key of a sequence; answers what reached the window until then.
  const untilF10 = async (count = 1) => {
    await until(() => functionKeys().filter((name) => name === 'F10').length === count);
    return functionKeys();
  };
  return { untilF10 };
}

// The last of a sequence of presses: resolves once the runtime has had all the others.
const lastPress = (globalShortcut) =>
  new Promise((resolve) => globalShortcut.register('Ctrl+Alt+Shift+F7', resolve));

appTest('a shortcut runs once a press while another program has the keyboard', async ({ globalShortcut }) => {
  const other = await focusOtherProgram();
  const presses = [];
  for (const accelerator of ['Ctrl+Alt+Shift+F8', 'Super+F9']) {
    assert.equal(globalShortcut.register(accelerator, () => presses.push(accelerator)), true);
  }
  const over = lastPress(globalShortcut);
  // Caps Lock and Num Lock leave the combinations as they are.
  await press('ctrl+alt+shift+F8', 'F9', 'super+F9', 'Caps_Lock', 'ctrl+alt+shift+F8', 'Caps_Lock');
  await press('Num_Lock', 'super+F9', 'Num_Lock', 'ctrl+alt+shift+F7', 'F10');
  const [, reached] = await Promise.all([over, other.untilF10()]);
  assert.deepEqual(presses, ['Ctrl+Alt+Shift+F8', 'Super+F9', 'Ctrl+Alt+Shift+F8', 'Super+F9']);
  assert.deepEqual(reached, ['F9', 'F10']);

  assert.equal(globalShortcut.unregisterAll(), undefined);
  assert.equal(globalShortcut.isRegistered('Super+F9'), false);
  await press('ctrl+alt+shift+F8', 'super+F9', 'ctrl+alt+shift+F7', 'F10');
  assert.deepEqual(await other.untilF10(2), ['F9', 'F10', 'F8', 'F9', 'F7', 'F10']);
  assert.equal(presses.length, 4);
});

appTest('a combination that another program holds is refused, and nothing of it is kept', async ({ globalShortcut }) => {
  const [shift, control, alt, numLock] = [1, 4, 8, 16];
  const holder = startProgram(path.join(buildFolder, 'tests/key_grab'), [
    0xffc3, // F6
    shift | control | alt | numLock,
  ]);
  assert.equal(String((await once(holder.stdout, 'data'))[0]).trim(), 'held');
  const other = await focusOtherProgram();
  // One that is held keeps the runtime's grabs open.
  assert.equal(globalShortcut.register('Ctrl+Alt+Shift+F7', () => {}), true);

  // The window manager holds the first two for itself; the other program only one state of the
  // third, that with Num Lock on.
  for (const accelerator of ['Super+F1', 'Alt+F4', 'Ctrl+Alt+Shift+F6']) {
    assert.equal(globalShortcut.register(accelerator, () => assert.fail(accelerator)), false, accelerator);
    assert.equal(globalShortcut.isRegistered(accelerator), false, accelerator);
  }
  await press('ctrl+alt+shift+F6', 'F10');
  assert.deepEqual(await other.untilF10(), ['F6', 'F10']);

  holder.stdin.end();
  await once(holder, 'exit');
  // The server lets go of the holder's grab when it notices the end of its connection.
  await until(() => globalShortcut.register('Ctrl+Alt+Shift+F6', () => {}));
});

appTest('register keeps the first function, which may unregister or replace itself', async ({ globalShortcut }) => {
  const calls = [];
  const replaced = 'Ctrl+Alt+Shift+F8';
  assert.equal(
    globalShortcut.register(replaced, function first(...args) {
      calls.push(`first with ${args.length} arguments on ${this === first ? 'itself' : this}`);
      globalShortcut.unregister(replaced);
      assert.equal(globalShortcut.isRegistered(replaced), false);
      globalShortcut.register(replaced, () => calls.push('second'));
    }),
    true,
  );
  for (const taken of [replaced, 'shift+alt+ctrl+f8']) {
    assert.equal(globalShortcut.register(taken, () => calls.push('taken')), false);
  }
  const dropped = 'Ctrl+Alt+Shift+F9';
  globalShortcut.register(dropped, () => {
    calls.push('dropped');
    globalShortcut.unregister(dropped);
  });
  globalShortcut.unregister('Ctrl+Alt+Shift+F10');

  const over = lastPress(globalShortcut);
  await press('ctrl+alt+shift+F8', 'ctrl+alt+shift+F9', 'ctrl+alt+shift+F8', 'ctrl+alt+shift+F9');
  await press('ctrl+alt+shift+F7');
  await over;
  assert.deepEqual(calls, ['first with 0 arguments on itself', 'dropped', 'second']);
  assert.deepEqual(
    [replaced, dropped, 'Ctrl+Alt+Shift+F7'].map((accelerator) => globalShortcut.isRegistered(accelerator)),
    [true, false, true],
  );

  const cases = [
    [['Ctrl+Shift', () => {}], /index 0/],
    [['Ctrl+ß', () => {}], /index 0/],
    [[5, () => {}], /index 0/],
    [['Ctrl+Alt+Shift+F11', 'run'], /index 1/],
    [[], /Insufficient/],
  ];
  for (const [args, message] of cases) {
    assert.throws(() => globalShortcut.register(...args), { name: 'TypeError', message }, String(args[0]));
  }
  assert.throws(() => globalShortcut.isRegistered({}), /index 0/);
  assert.equal(globalShortcut.isRegistered('Ctrl+Alt+Shift+F11'), false);
});

appTest('shortcuts follow the keyboard when its layout changes', async ({ globalShortcut }) => {
  const pressed = new Set();
  for (const accelerator of ['Ctrl+Alt+Shift+F8', 'Super+F9']) {
    globalShortcut.register(accelerator, () => pressed.add(accelerator));
  }
  const keymap = await run('xmodmap', ['-pke']);
  const [f8Line, f8] = /^keycode +(\d+) = F8 .*$/m.exec(keymap);
  const [, free] = /^keycode +(\d+) =\s*$/m.exec(keymap);
  const xmodmap = (...expressions) => run('xmodmap', expressions.flatMap((expression) => ['-e', expression]));

  const changes = [
    {
      accelerator: 'Ctrl+Alt+Shift+F8',
      keys: 'ctrl+alt+shift+F8',
      change: [`keycode ${f8} =`, `keycode ${free} = F8`],
      restore: [`keycode ${free} =`, f8Line],
    },
    {
      accelerator: 'Super+F9',
      keys: 'super+F9',
      change: ['remove mod4 = Super_L', 'add mod3 = Super_L'],
      restore: ['remove mod3 = Super_L', 'add mod4 = Super_L'],
    },
  ];
  for (const { accelerator, keys, change, restore } of changes) {
    await xmodmap(...change);
    try {
      // The runtime hears of the change when it comes, and the first presses may be before that.
      await until(async () => (await press(keys), pressed.has(accelerator)));
    } finally {
      await xmodmap(...restore);
    }
  }
});
