// For tests, inside the runtime, that steer requests.
'use strict';

const { evaluate, load } = require('./pages');

// A route that answers the request as JSON: { method, headers, body }.
async function echo(request, response) {
  let body = '';
  for await (const chunk of request.setEncoding('utf8')) body += chunk;
  response.writeHead(200, { 'Access-Control-Allow-Origin': '*', 'X-Twice': ['a', 'b'] });
  response.end(JSON.stringify({ method: request.method, headers: request.headers, body }));
}

const redirect = (location, code = 302) => (_, response) =>
  response.writeHead(code, { Location: location }).end();

function openPage({ session: sessions, webContents }, partition = 'requests') {
  const session = sessions.fromPartition(partition);
  const { protocol, webRequest } = session;
  return { contents: webContents.create({ partition }), protocol, session, webRequest };
}

// The error code with which loading `url` fails.
async function loadFailure(contents, url) {
  let code;
  contents.once('did-fail-load', (_, errorCode) => (code = errorCode));
  await load(contents, url);
  return code;
}

// Has the page request `url`, as a POST if there is a body. A failure has the status 0.
const xhr = (contents, url, body) =>
  evaluate(
    contents,
    `new Promise((resolve) => {
      const r = new XMLHttpRequest();
      r.onloadend = () => resolve({
        status: r.status, url: r.responseURL, headers: r.getAllResponseHeaders(), text: r.response,
      });
      r.open('${body ? 'POST' : 'GET'}', '${url}');
      r.send(${JSON.stringify(body)});
    })`,
  );

const fetchIn = (session, url, options = {}) =>
  new Promise((resolve) =>
    session.webRequest.fetch(String(url), options, (error, response, body) =>
      resolve({ error, response, body }),
    ),
  );

module.exports = { echo, fetchIn, loadFailure, openPage, redirect, xhr };
