'use strict';

const assert = require('assert');
const { once } = require('events');
const http = require('http');
const { defineTask, test } = require('./support/harness');
const { evaluate, load, serve } = require('./support/pages');

// A page in a window, as one that nobody sees is given no position.
const locate = defineTask(async ({ BrowserWindow }, { timeout }) => {
  const window = new BrowserWindow();
  window.notifyReady();
  await load(window.webContents, `${await serve({ '/page': '' })}/page`);
  return evaluate(
    window.webContents,
    `new Promise((done) => navigator.geolocation.getCurrentPosition(
      ({ coords }) => done([coords.latitude, coords.longitude, coords.accuracy]),
      (error) => done(error.code), { timeout: ${timeout} }))`,
  );
});

// Answers with a position, and keeps each request.
async function startLocationService() {
  const requests = [];
  const server = http.createServer((request, response) => {
    let body = '';
    request.on('data', (chunk) => (body += chunk));
    request.on('end', () => {
      requests.push({ method: request.method, url: request.url, headers: request.headers, body });
      response.writeHead(200, { 'Content-Type': 'application/json', 'Set-Cookie': 'a=b' });
      response.end(JSON.stringify({ location: { lat: 48.8584, lng: 2.2945 }, accuracy: 25 }));
    });
  });
  await once(server.listen(0, '127.0.0.1'), 'listening');
  return { requests, origin: `http://127.0.0.1:${server.address().port}`, server };
}

test('a page is where the location service says, and nowhere without one', async () => {
  const service = await startLocationService();
  const env = {
    GOOGLE_API_ENDPOINT: `${service.origin}/v1/geolocate?key=`,
    GOOGLE_API_KEY: '0123abcd-0000-1111-2222-333344445555',
  };
  assert.deepEqual(await locate.run({ env, input: { timeout: 60000 } }), [48.8584, 2.2945, 25]);
  assert.equal(service.requests.length, 1);
  const [{ method, url, headers, body }] = service.requests;
  assert.deepEqual([method, url], ['POST', `/v1/geolocate?key=${env.GOOGLE_API_KEY}`]);
  assert.equal(headers['content-type'], 'application/json');
  assert.equal(headers.cookie, undefined);
  assert.deepEqual(JSON.parse(body), { considerIp: true, wifiAccessPoints: [] });

  // An unusable endpoint is none, and the system has no other source: the engine waits in vain.
  const TIMEOUT = 3;
  const unusable = [{}, { ...env, GOOGLE_API_KEY: '' }, { ...env, GOOGLE_API_ENDPOINT: 'file:///x' }];
  for (const unset of unusable)
    assert.equal(await locate.run({ env: unset, input: { timeout: 1000 } }), TIMEOUT);
  assert.equal(service.requests.length, 1);
  service.server.close();
});
