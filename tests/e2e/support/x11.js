// Looks at the display and works its mouse and keyboard from outside, as a user would. For use
// inside the runtime, or wherever DISPLAY is set. A window is a BrowserWindow or an X window's id.
'use strict';

const { execFile } = require('child_process');
const { setTimeout: sleep } = require('timers/promises');
const { promisify } = require('util');

async function run(command, args, options) {
  const all = { maxBuffer: Infinity, ...options };
  return (await promisify(execFile)(command, args.map(String), all)).stdout;
}

const windowId = (window) => window.getNativeWindowHandle?.().readUInt32LE() ?? window;

const xdotool = async (...args) => (await run('xdotool', args)).trim();

// The X server sends a test no events, so this asks until the answer is truthy, and answers that.
async function until(ask) {
  for (;;) {
    const answer = await ask();
    if (answer) return answer;
    await sleep(20);
  }
}

// As xprop prints it; empty when the window has no such property.
async function property(window, name) {
  const output = await run('xprop', ['-id', windowId(window), '-notype', name]);
  return /^\w+(?: = |: (?! not found))(.*)/s.exec(output)?.[1].trim() ?? '';
}

// Such as ['FULLSCREEN'].
async function states(window) {
  const names = (await property(window, '_NET_WM_STATE')).match(/(?<=_NET_WM_STATE_)\w+/g);
  return (names ?? []).sort();
}

async function inspect(window) {
  const output = await run('xwininfo', ['-id', windowId(window)]);
  const field = (label) => new RegExp(`${label}: +(\\S+)`).exec(output)[1];
  const [x, y, width, height] = ['Absolute upper-left X', 'Absolute upper-left Y', 'Width', 'Height']
    .map(field)
    .map(Number);
  return { geometry: { x, y, width, height }, mapped: field('Map State') === 'IsViewable' };
}

// Of the area inside the window manager's frame.
const geometry = async (window) => (await inspect(window)).geometry;
const isMapped = async (window) => (await inspect(window)).mapped;

// Does what the close button in the title bar does.
const closeLikeUser = (window) => run('wmctrl', ['-i', '-c', windowId(window)]);

// Resolves when the window manager has dealt with everything so far.
async function awaitWindowManager() {
  const count = (await xdotool('get_num_desktops')) === '4' ? '5' : '4';
  await xdotool('set_num_desktops', count);
  await until(async () => (await xdotool('get_num_desktops')) === count);
}

const click = (x, y, button = 1) => xdotool('mousemove', x, y, 'click', button);

// Answers a function that gives the colour of a point of the screen as "#rrggbb".
async function screenshot() {
  const image = await run('import', ['-silent', '-window', 'root', '-depth', 8, 'ppm:-'], {
    encoding: 'buffer',
  });
  const [header, width] = /^P6\s(\d+) \d+\s255\s/.exec(image.toString('latin1', 0, 32));
  return (x, y) => {
    const start = header.length + 3 * (y * width + x);
    return `#${image.toString('hex', start, start + 3)}`;
  };
}

const untilColor = (x, y, color) => until(async () => (await screenshot())(x, y) === color);

module.exports = {
  awaitWindowManager,
  click,
  closeLikeUser,
  geometry,
  isMapped,
  property,
  run,
  screenshot,
  states,
  until,
  untilColor,
  windowId,
  xdotool,
};
