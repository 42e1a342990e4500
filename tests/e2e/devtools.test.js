'use strict';

const assert = require('assert');
const crypto = require('crypto');
const { once } = require('events');
const http = require('http');
const net = require('net');
const { appTest, defineApp, test } = require('./support/harness');
const { evaluate, load, serve } = require('./support/pages');
const { openWindow } = require('./support/windows');
const { closeLikeUser, geometry, until } = require('./support/x11');
const { findWindows } = require('./support/desktop');

async function freePort() {
  const server = net.createServer();
  await once(server.listen(0, '127.0.0.1'), 'listening');
  const { port } = server.address();
  server.close();
  return port;
}

const getJson = (url) =>
  new Promise((resolve, reject) => {
    http.get(url, (response) => {
      let text = '';
      response.setEncoding('utf8').on('data', (chunk) => (text += chunk));
      response.on('end', () => resolve(JSON.parse(text)));
    }).on('error', reject);
  });

// A WebSocket client of just what one protocol command needs: text frames, masked one way.
async function sendCommand(url, message) {
  const request = http.get(url.replace(/^ws:/, 'http:'), {
    headers: {
      Connection: 'Upgrade',
      Upgrade: 'websocket',
      'Sec-WebSocket-Version': '13',
      'Sec-WebSocket-Key': crypto.randomBytes(16).toString('base64'),
    },
  });
  const [, socket, head] = await once(request, 'upgrade');
  const payload = Buffer.from(JSON.stringify(message));
  const mask = crypto.randomBytes(4);
  const length = payload.length < 126 ? [payload.length | 0x80] : [126 | 0x80, payload.length >> 8, payload.length & 255];
  socket.write(Buffer.concat([Buffer.from([0x81, ...length]), mask, payload.map((byte, i) => byte ^ mask[i % 4])]));
  let received = head;
  for (;;) {
    const size = received[1] & 127;
    const start = size === 126 ? 4 : size === 127 ? 10 : 2;
    const total = size === 126 ? received.readUInt16BE(2) : size === 127 ? Number(received.readBigUInt64BE(2)) : size;
    if (received.length >= start + total) {
      const reply = JSON.parse(received.subarray(start, start + total));
      if (reply.id === message.id) {
        socket.destroy();
        return reply;
      }
      received = received.subarray(start + total);
      continue;
    }
    const closed = once(socket, 'close').then(() => assert.fail('The connection closed'));
    received = Buffer.concat([received, (await Promise.race([once(socket, 'data'), closed]))[0]]);
  }
}

const inspectedPage = defineApp(({ app, webContents }) => {
  app.on('window-all-closed', () => {});
  app.once('ready', () => {
    const page = webContents.create({});
    page.on('page-title-updated', (event, title) => title === 'evaluated' && app.exit(0));
    page.once('did-finish-load', () => console.log('loaded'));
    page.loadURL('data:text/html,<title>inspected</title>');
  });
});

test('an outside client finds the page on the remote debugging port and evaluates in it', async () => {
  const port = await freePort();
  const runtime = await inspectedPage.start({ args: [`--remote-debugging-port=${port}`] });
  const ended = runtime.finished.then(({ code, stderr }) => assert.fail(`Ended with ${code}\n${stderr}`));
  while (!runtime.output.stdout.includes('loaded')) await Promise.race([once(runtime.stdout, 'data'), ended]);

  const targets = await getJson(`http://127.0.0.1:${port}/json/list`);
  const target = targets.find(({ title }) => title === 'inspected');
  assert.ok(target, JSON.stringify(targets));
  const reply = await sendCommand(target.webSocketDebuggerUrl, {
    id: 1,
    method: 'Runtime.evaluate',
    // The runtime ends at the new title, which comes after the answer.
    params: { expression: 'setTimeout(() => (document.title = "evaluated")); 6 * 7' },
  });
  assert.equal(reply.result.result.value, 42);
  const { code, stderr } = await runtime.finished;
  assert.equal(code, 0, stderr);
  assert.match(stderr, new RegExp(`listening on http://127\\.0\\.0\\.1:${port}\\b`));
});

