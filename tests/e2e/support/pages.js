// For tests, inside the runtime, that load pages.
'use strict';

const { once } = require('events');
const http = require('http');

// Serves { '/path': html or (request, response) => … } on loopback and answers the origin. The
// same server is another site under the name "localhost".
async function serve(routes) {
  const server = http.createServer((request, response) => {
    const route = routes[request.url.split('?')[0]];
    if (typeof route === 'function') return route(request, response);
    response.writeHead(route === undefined ? 404 : 200, { 'Content-Type': 'text/html' });
    response.end(route ?? 'Not found');
  });
  await once(server.listen(0, '127.0.0.1').unref(), 'listening');
  return `http://127.0.0.1:${server.address().port}`;
}

// Resolves when the page has stopped loading, whether the load succeeded or not.
function load(contents, url, options) {
  const stopped = once(contents, 'did-stop-loading');
  contents.loadURL(url, options);
  return stopped;
}

// Sends a DevTools command, attaching the page's debugger if need be.
function command(contents, method, params = {}) {
  if (!contents.debugger.isAttached()) contents.debugger.attach();
  return new Promise((resolve, reject) => {
    contents.debugger.sendCommand(method, params, (error, result) =>
      error.message ? reject(new Error(`${method}: ${error.message}`)) : resolve(result),
    );
  });
}

// The value of an expression in the page's main frame, as if the user had just clicked there.
async function evaluate(contents, expression) {
  const { result, exceptionDetails } = await command(contents, 'Runtime.evaluate', {
    expression,
    awaitPromise: true,
    returnByValue: true,
    userGesture: true,
  });
  if (exceptionDetails) throw new Error(result.description ?? exceptionDetails.text);
  return result.value;
}

module.exports = { command, evaluate, load, serve };
