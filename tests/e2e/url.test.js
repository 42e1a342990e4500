'use strict';

const assert = require('assert/strict');
const { appTest } = require('./support/harness');
const { evaluate, load } = require('./support/pages');

const HOSTS = [
  'EXAMPLE.com.', 'a..b', '', '%41%2e%62', 'a%ffb', 'u:p@h', ':@h', ':p@h', 'a@b@h',
  'h:80', 'h:443', 'h:0080', 'h:', 'h:0', 'h:65536', 'h:x',
  '0x7F.1', '0177.0.0.01', '2130706433', '1.2.3.4.', '0x', '1.256', '256.1', '1.2.3.4.5', 'a.09', '4294967296', '１.２.３.４',
  '[::1]:81', '[0:0:1:0:0:0:A:0]', '[1:0:0:2:0:0:3:4]', '[::FFFF:1.2.3.4]', '[1:2:3:4:5:6:7]', '[1::2::3]', '[::1', '[00001::]',
  'Bücher.example', 'faß.de', '例え。テスト', 'b%C3%BCcher', 'a\u00ADb', '-é..', 'aא', 'xn--9ca', 'xn--a', 'é'.repeat(70),
];
const TAILS = [
  '', '/a/./b/../c', '/a/%2e%2E/b/.', '/../..', '\\a\\..\\b\\', '//a//../b', '/%41%7e%2f%zz%', '/%%30%30', '/%4%31',
  '/é😀?é😀#é😀', '?#', '#?', '/a\t\n/b ', '/C|/../a',
];
const REFERENCES = [
  '', ' ', '.', '..', '../../../x', 'x/y?z', '/x', '\\x', '//other/x', '\\\\other', '///x', '?z', '#s',
  'http:x', 'http:/x', 'https:x', 'file:x', 'ws://other', 'a b:c',
];

// Pairs of a reference and its base; an absolute URL needs none.
function cases() {
  const all = [];
  for (const scheme of ['http', 'HTTPS', 'ws', 'file']) {
    for (const host of HOSTS) all.push([`${scheme}://${host}/`]);
    for (const tail of TAILS) all.push([`${scheme}://h${tail}`]);
    for (const slashes of ['', '/', '\\/', '///', '////']) all.push([` ${scheme}:${slashes}h/a`]);
    for (const reference of REFERENCES) all.push([reference, `${scheme}://h/a/b/c?q#r`]);
  }
  for (let code = 1; code < 128; ++code) {
    for (const x of [String.fromCharCode(code), `%${code.toString(16).padStart(2, '0')}`])
      all.push([`http://a${x}:b${x}@h/`], [`http://a${x}b/`], [`http://h/a${x}b`], [`http://h/?a${x}b`], [`http://h/#a${x}b`]);
  }
  return all;
}

function inPage([text, base]) {
  try {
    const { href, hostname, port, pathname } = new URL(text, base);
    return [href, hostname, port, pathname];
  } catch {
    return null;
  }
}

function inRuntime([text, base]) {
  const url = base ? quarn.url.new(base).resolve(text) : quarn.url.new(text);
  return url.isValid() ? [url.spec(), url.host(), url.port(), url.path()] : null;
}

appTest('quarn.url canonicalises as a page does', async ({ webContents }) => {
  const page = webContents.create({});
  await load(page, 'data:text/html;charset=utf-8,');
  const all = cases();
  const expected = await evaluate(page, `${JSON.stringify(all)}.map(${inPage})`);
  for (const [i, one] of all.entries()) assert.deepEqual([one, inRuntime(one)], [one, expected[i]]);
});
