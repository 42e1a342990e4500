'use strict';

const assert = require('assert');
const { once } = require('events');
const { execFileSync, spawn } = require('child_process');
const { appTest, defineTask, test } = require('./support/harness');
const { evaluate, load, serve } = require('./support/pages');
const { until } = require('./support/x11');

// Answers the sources of the next "finished" of the call that `start` makes.
function capture(start) {
  const { desktopCapturer } = require('lumeth');
  const finished = once(desktopCapturer, 'finished').then(([, sources]) => sources);
  start(desktopCapturer);
  return finished;
}

// The colours of a thumbnail's pixels at the given fractions of its width and height.
function colours(image, ...points) {
  const { width, height } = image.getSize();
  const bitmap = image.toBitmap();
  return points.map(([x, y]) => {
    const at = (Math.floor(y * (height - 1)) * width + Math.floor(x * (width - 1))) * 4;
    const [blue, green, red] = bitmap.subarray(at, at + 3);
    if (red > 200 && green < 50 && blue < 50) return 'red';
    return blue > 200 && red < 50 && green < 50 ? 'blue' : 'other';
  });
}

const isAllRed = (image) => {
  const bitmap = image.toBitmap();
  for (let at = 0; at < bitmap.length; at += 4) {
    if (bitmap[at] > 30 || bitmap[at + 1] > 30 || bitmap[at + 2] < 220) return false;
  }
  return bitmap.length > 0;
};

async function colouredWindow(colour, x) {
  const { BrowserWindow } = require('lumeth');
  const window = new BrowserWindow({ x, y: 100, width: 300, height: 300, title: colour });
  const origin = await serve({ '/': `<body style="margin: 0; background: ${colour}"></body>` });
  window.notifyReady();
  await load(window.webContents, `${origin}/`);
  return window;
}

appTest('a red window half under a blue one, and the screen with both', async () => {
  const red = await colouredWindow('red', 100);
  const blue = await colouredWindow('blue', 250);
  const redId = `window:${red.getNativeWindowHandle().readUInt32LE()}:0`;
  const blueId = `window:${blue.getNativeWindowHandle().readUInt32LE()}:0`;

  // Red shows left of the blue window, blue right of it, and the desktop below both.
  const [redBounds, blueBounds] = [red.getBounds(), blue.getBounds()];
  const y = (blueBounds.y + blueBounds.height / 2) / 1024;
  const points = [
    [(redBounds.x + blueBounds.x) / 2 / 1280, y],
    [(blueBounds.x + blueBounds.width / 2) / 1280, y],
    [(blueBounds.x + blueBounds.width / 2) / 1280, 0.95],
  ];
  // Until the pages have painted; each call makes one pass.
  const sources = await until(async () => {
    const found = await capture((capturer) =>
      capturer.startHandling(true, true, { width: 150, height: 120 }),
    );
    const picture = (id) => found.find((source) => source.id === id)?.thumbnail;
    const painted =
      isAllRed(picture(redId)) &&
      colours(picture(blueId), [0.5, 0.5])[0] === 'blue' &&
      colours(found[0].thumbnail, ...points).join() === 'red,blue,other';
    return painted && found;
  });
  assert.deepEqual(
    sources.map(({ name, id }) => [name, id.replace(/^screen:\d+:0$/, 'screen')]),
    [['Entire screen', 'screen'], ['red', redId], ['blue', blueId]],
  );
  const [screen, redSource] = sources;
  // The display is 1280 by 1024, as wide as the box allows; the windows are 300 high.
  assert.deepEqual(screen.thumbnail.getSize(), { width: 150, height: 120 });
  assert.equal(redSource.thumbnail.getSize().height, 120);

  // The page's own stream of the screen has the id of "Entire screen".
  let asked;
  red.webContents.session.setPermissionRequestHandler((origin, url, permission, answer) => {
    asked = permission;
    answer(true);
  });
  const deviceId = await evaluate(
    red.webContents,
    `navigator.mediaDevices.getDisplayMedia({ video: true }).then((stream) => {
      const [track] = stream.getVideoTracks();
      track.stop();
      return track.getSettings().deviceId;
    })`,
  );
  assert.equal(asked, 'media');
  assert.equal(deviceId, screen.id);
});

appTest('each call replaces the one before, and makes one pass', async ({ desktopCapturer }) => {
  let count = 0;
  desktopCapturer.on('finished', () => count++);
  desktopCapturer.startHandling(false, true, { width: 10, height: 10 });
  const sources = await capture((capturer) =>
    capturer.startHandling(true, false, { width: 150, height: 150 }),
  );
  assert.ok(sources.every(({ id }) => id.startsWith('window:')));
  // A third call's answer comes after anything the first two could still send.
  const none = await capture((capturer) => capturer.startHandling(false, false, { width: 1, height: 1 }));
  assert.deepEqual(none, []);
  assert.equal(count, 2);

  for (const [args, message] of [
    [[true, true], 'Insufficient number of arguments.'],
    [[true, true, 5], 'Error processing argument at index 2, conversion failure from 5'],
    [[], 'Insufficient number of arguments.'],
  ]) {
    assert.throws(() => desktopCapturer.startHandling(...args), { name: 'TypeError', message });
  }
});

appTest('the handler decides on the screen; without devices nobody is asked', async ({ BrowserWindow }) => {
  const window = new BrowserWindow({ width: 200, height: 200 });
  window.notifyReady();
  await load(window.webContents, `${await serve({ '/': '' })}/`);
  const screen = 'getDisplayMedia({ video: true })';
  for (const [request, handler, outcome, asked] of [
    [screen, null, 'granted', []],
    [screen, false, 'NotAllowedError', ['media']],
    [screen, true, 'granted', ['media']],
    ['getUserMedia({ audio: true })', true, 'NotFoundError', []],
    ['getUserMedia({ video: true })', true, 'NotFoundError', []],
  ]) {
    const permissions = [];
    window.webContents.session.setPermissionRequestHandler(
      handler === null ? null : (origin, url, permission, answer) => {
        permissions.push(permission);
        answer(handler);
      },
    );
    const result = await evaluate(
      window.webContents,
      `navigator.mediaDevices.${request}.then((stream) => {
        for (const track of stream.getTracks()) track.stop();
        return 'granted';
      }, (error) => error.name)`,
    );
    assert.deepEqual([result, permissions], [outcome, asked], `${request} ${handler}`);
  }
});

const screens = defineTask(async () => {
  const sources = await capture((capturer) =>
    capturer.startHandling(false, true, { width: 150, height: 150 }),
  );
  return sources.map(({ name, id, thumbnail }) => [name, id, thumbnail.getSize()]);
});

test('each monitor is a screen of its own, numbered when there are several', async () => {
  const { getDisplay } = require('./support/display');
  const xrandr = async (...args) =>
    execFileSync('xrandr', args, { env: { ...process.env, DISPLAY: await getDisplay() } });
  await xrandr('--setmonitor', 'left', '640/170x1024/270+0+0', 'none');
  await xrandr('--setmonitor', 'right', '640/170x1024/270+640+0', 'none');
  try {
    const listed = await screens.run();
    assert.deepEqual(
      listed.map(([name, , size]) => [name, size]),
      [
        ['Screen 1', { width: 93, height: 150 }],
        ['Screen 2', { width: 93, height: 150 }],
        ['Screen 3', { width: 150, height: 120 }],
      ],
    );
    assert.equal(new Set(listed.map(([, id]) => id)).size, 3);
  } finally {
    await xrandr('--delmonitor', 'left');
    await xrandr('--delmonitor', 'right');
  }
  assert.deepEqual((await screens.run()).map(([name]) => name), ['Entire screen']);
});

const glass = defineTask(({ systemPreferences }) => [
  systemPreferences.isAeroGlassEnabled(),
  systemPreferences.isDarkMode(),
  // Plain functions, whatever the receiver.
  systemPreferences.isAeroGlassEnabled.call(null),
]);

test('glass follows the compositing manager, unless composition is turned off', async () => {
  assert.deepEqual(await glass.run(), [false, false, false]);
  const { getDisplay } = require('./support/display');
  const manager = spawn('xcompmgr', [], { env: { ...process.env, DISPLAY: await getDisplay() } });
  try {
    await until(async () => (await glass.run())[0]);
    assert.deepEqual(await glass.run(), [true, false, true]);
    assert.deepEqual(await glass.run({ args: ['--disable-dwm-composition'] }), [false, false, false]);
  } finally {
    manager.kill();
  }
  await once(manager, 'exit');
  assert.deepEqual(await glass.run(), [false, false, false]);
});
