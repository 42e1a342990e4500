// Prints what opening a window and making a hooked request cost, among few others and among many.
'use strict';

const { once } = require('events');
const { app, BrowserWindow, session } = require('lumeth');

const origin = process.argv.at(-1);
const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
const windows = [];

async function openWindows(count) {
  const timings = [];
  for (let i = 0; i < count; i++) {
    const start = performance.now();
    const window = new BrowserWindow({ width: 400, height: 300 });
    windows.push(window);
    window.loadURL(`${origin}/blank`);
    await once(window.webContents, 'did-finish-load');
    timings.push(performance.now() - start);
  }
  return median(timings);
}

// The page times its requests one by one while the hook keeps `held` others waiting.
async function timeRequests(held) {
  const { webRequest } = session.fromPartition('');
  const waiting = [];
  const timing = await new Promise((resolve) => {
    webRequest.onBeforeRequest(({ url }, answer) => {
      const { pathname, search } = new URL(url);
      if (pathname === '/held') return waiting.push(answer);
      if (pathname === '/timed') resolve(Number(search.slice(1)));
      answer({});
    });
    windows[0].loadURL(`${origin}/requests?${held}`);
  });
  for (const answer of waiting) answer({ cancel: true });
  return timing;
}

// The windows after the very first, whose time is the engine's start, against the 44th to the 50th.
app.on('ready', async () => {
  await openWindows(1);
  const few = await openWindows(7);
  const requests = { few: await timeRequests(0), many: await timeRequests(500) };
  session.fromPartition('').webRequest.onBeforeRequest(null);
  await openWindows(35);
  console.log(JSON.stringify({ requests, windows: { few, many: await openWindows(7) } }));
});
