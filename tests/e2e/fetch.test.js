'use strict';

const assert = require('assert');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const zlib = require('zlib');
const { appTest, scratch } = require('./support/harness');
const { serve } = require('./support/pages');
const { echo, fetchIn, redirect } = require('./support/requests');

appTest('fetch sends what it is given', async ({ session }) => {
  const origin = await serve({ '/echo': echo, '/see-other': redirect('/echo', 303) });
  const own = session.fromPartition('fetch');
  const sent = async (options, name = 'echo') =>
    JSON.parse((await fetchIn(own, `${origin}/${name}`, options)).body);

  const methods = { PoSt: 'POST', delete: 'DELETE', DELETE_request: 'DELETE', trace: 'GET' };
  for (const [method, expected] of Object.entries(methods)) {
    assert.equal((await sent({ method })).method, expected);
  }
  const upload = { method: 'put', payload: 'a\0b', payload_content_type: 'text/x' };
  const { body, headers } = await sent({
    ...upload,
    headers: { 'X-A': '1', 'X-Empty': '', 'X-B': 2, 'X-C': '\r\nX-D: 1', 'Content-Length': '99' },
  });
  assert.deepStrictEqual([body, headers['content-type']], ['a\0b', 'text/x']);
  assert.deepStrictEqual(
    Object.keys(headers).filter((name) => name.startsWith('x-')),
    ['x-a', 'x-empty'],
  );
  assert.match(headers['user-agent'], /Chrome/);
  const redirected = await sent(upload, 'see-other');
  assert.deepStrictEqual([redirected.method, redirected.body], ['GET', '']);

  for (const [args, message] of [
    [[], 'invalid url parameter'],
    [['no url', assert.fail], 'invalid url parameter'],
    [[origin, { payload: '' }], 'payload_content_type is required for payload'],
    [[origin, {}], 'invalid callback parameter'],
  ]) {
    assert.throws(() => own.webRequest.fetch(...args), { message });
  }
});

appTest('fetch reports responses and failures', async ({ session }) => {
  const big = Buffer.alloc(5_000_000, 'abcdefg');
  const origin = await serve({
    '/echo': echo,
    '/zipped': (_, response) =>
      response.writeHead(200, { 'Content-Encoding': 'gzip' }).end(zlib.gzipSync('é')),
    '/big': (_, response) => response.end(big),
    '/cut': (_, response) =>
      response.writeHead(200, { 'Content-Length': 9 }).write('x', () => response.destroy()),
    '/loop': redirect('/loop'),
    '/local': redirect(pathToFileURL(__filename).href),
  });
  const fetch = (url, options) => fetchIn(session.fromPartition(''), new URL(url, origin), options);

  const { error, response, body } = await fetch('echo', { method: 'head' });
  assert.deepStrictEqual([error, response.headers['x-twice'], body], [null, ['a', 'b'], '']);
  assert.equal((await fetch('missing')).response.statusCode, 404);
  assert.equal((await fetch('zipped')).body, '\xc3\xa9');
  assert.equal((await fetch('data:;base64,/w==')).body, '\xff');
  assert.deepStrictEqual(await fetch('http://127.0.0.1:2/'), {
    ...{ error: { errorCode: -102 }, response: { statusCode: -1 }, body: '' },
  });
  for (const [url, code] of Object.entries({ loop: -310, local: -311, 'other:x': -302 })) {
    assert.equal((await fetch(url)).error.errorCode, code);
  }

  const folder = scratch();
  const file = path.join(folder, 'saved');
  assert.equal((await fetch('big', { path: file })).body, '');
  assert.equal((await fetch('cut', { path: file })).error.errorCode, -354);
  assert.ok(fs.readFileSync(file).equals(big));
  assert.deepStrictEqual(fs.readdirSync(folder), ['saved']);
  assert.equal((await fetch('big', { path: `${folder}/no/file` })).error.errorCode, -6);
});

appTest("fetch has its session's cookies and listeners", async ({ session }) => {
  const origin = await serve({
    '/echo': echo,
    '/login': (_, response) =>
      response.writeHead(302, { Location: '/echo', 'Set-Cookie': 'a=1; HttpOnly' }).end(),
  });
  const [own, other] = ['own', 'other'].map((name) => session.fromPartition(name));
  own.webRequest.onBeforeSendHeaders(({ requestHeaders }, callback) =>
    callback({ requestHeaders: { ...requestHeaders, 'X-Saw': requestHeaders.Cookie } }),
  );
  const redirected = new Promise((resolve) => own.webRequest.onBeforeRedirect(resolve));
  const { headers } = JSON.parse((await fetchIn(own, `${origin}/login`)).body);
  assert.deepStrictEqual([headers.cookie, headers['x-saw']], ['a=1', 'a=1']);
  assert.equal((await redirected).ip, '127.0.0.1');
  assert.equal(JSON.parse((await fetchIn(other, `${origin}/echo`)).body).headers.cookie, undefined);
});
