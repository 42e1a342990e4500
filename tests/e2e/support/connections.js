// Servers and proxies on loopback, and ways to ask them, for tests inside the runtime.
'use strict';

const { once } = require('events');
const http = require('http');
const https = require('https');
const net = require('net');
const { evaluate } = require('./pages');

async function listen(server, scheme = 'http') {
  await once(server.listen(0, '127.0.0.1'), 'listening');
  const host = `127.0.0.1:${server.address().port}`;
  return Object.assign(server, { host, url: `${scheme}://${host}/` });
}

// Answers "secure", or what `describe(request)` says. `paths` lists what it was asked for.
function serveSecurely(options, describe = () => 'secure') {
  const server = https.createServer(options, (request, response) => {
    server.paths.push(request.url);
    response.writeHead(200, { 'Content-Type': 'text/html', 'Access-Control-Allow-Origin': '*' });
    response.end(describe(request));
  });
  return listen(Object.assign(server, { paths: [] }), 'https');
}

// Answers plain requests itself, with its name, and lists the tunnels that it opens in `tunnels`.
// With a `login` ("user:password") it lets nobody else through.
function startProxy(name, login) {
  const challenge = 'Basic realm="gate"';
  const admits = ({ headers }) =>
    !login || headers['proxy-authorization'] === `Basic ${Buffer.from(login).toString('base64')}`;
  const server = http.createServer((request, response) => {
    if (!admits(request)) response.writeHead(407, { 'Proxy-Authenticate': challenge });
    response.end(name);
  });
  server.on('connect', (request, client) => {
    client.on('error', () => {});
    if (!admits(request)) {
      return client.end(
        `HTTP/1.1 407 Who\r\nProxy-Authenticate: ${challenge}\r\n` +
          'Connection: close\r\nContent-Length: 0\r\n\r\n',
      );
    }
    server.tunnels.push(request.url);
    const target = net.connect(request.url.split(':')[1], '127.0.0.1').on('error', () => {});
    client.write('HTTP/1.1 200 OK\r\n\r\n');
    client.pipe(target).pipe(client);
  });
  return listen(Object.assign(server, { tunnels: [] }));
}

// The text that a page shows after loading `url`, or the number of the error.
async function visit(contents, url) {
  let error;
  const onFailure = (event, code) => (error ??= code);
  contents.on('did-fail-load', onFailure).on('did-fail-provisional-load', onFailure);
  contents.loadURL(url);
  await once(contents, 'did-stop-loading');
  contents.off('did-fail-load', onFailure).off('did-fail-provisional-load', onFailure);
  return error ?? evaluate(contents, 'document.body.innerText');
}

// The same for a request that no page makes.
const fetchText = (session, url) =>
  new Promise((resolve) => {
    session.webRequest.fetch(url, {}, (error, response, body) =>
      resolve(error ? error.errorCode : body),
    );
  });

module.exports = { fetchText, listen, serveSecurely, startProxy, visit };
