'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const { appTest, defineTask, scratch, test } = require('./support/harness');

const assertThrowsText = (call, text) => assert.throws(call, (thrown) => assert.equal(thrown, text) ?? true);

appTest('file.writeImportant writes every byte, in order, and reports how it went', async () => {
  const { writeImportant } = quarn.file;
  const write = (...args) => new Promise((done) => writeImportant(...args, done));
  const file = `${scratch()}/a`;
  writeImportant(file, 'first', 'no callback');
  assert.deepEqual(await Promise.all([write(file, 'a\0é'), write(`${file}/below`, ''), write(`${file}\0b`, '')]),
    [true, false, false]);
  assert.equal(fs.readFileSync(file, 'utf8'), 'a\0é');

  assertThrowsText(() => writeImportant(file), 'Wrong number of arguments: expected 2 and received 1');
  assertThrowsText(() => writeImportant(1, ''), '`path` must be a string');
  assertThrowsText(() => writeImportant('relative', ''), '`path` must be absolute');
  assertThrowsText(() => writeImportant(file, 1), '`data` must be a string');
});

const writesAndExits = defineTask((lumeth, file) => quarn.file.writeImportant(file, 'x'.repeat(1 << 24)));

test('a write that has begun is finished before the process ends', async () => {
  const file = `${scratch()}/a`;
  await writesAndExits.run({ input: file });
  assert.equal(fs.statSync(file).size, 1 << 24);
});

appTest('a shared-memory block gives its value once', () => {
  const { create } = quarn.shared_memory;
  const block = create({ a: new Map([[1, 2n]]) });
  assert.deepEqual([block.memory(), block.memory()], [{ a: new Map([[1, 2n]]) }, undefined]);
  const closed = create(1);
  assert.deepEqual([closed.close(), closed.close(), closed.memory()], [undefined, undefined, undefined]);
  assertThrowsText(() => create(), '`data` is a required field');
  assert.throws(() => create(() => {}), /could not be cloned/);
});

appTest('url.parse and url.formatForDisplay', () => {
  const { parse, formatForDisplay, unescapeRules } = quarn.url;
  assert.deepEqual(parse('http://u:p@h:8080/a/b?x=1#f'), {
    auth: 'u:p', hash: '#f', hostname: 'h', host: 'h:8080', href: 'http://u:p@h:8080/a/b?x=1#f', path: '/a/b?x=1',
    pathname: '/a/b', port: '8080', protocol: 'http:', query: 'x=1', search: '?x=1', origin: 'http://h:8080/',
  });
  const { auth, search, query, hash } = parse('http://h?');
  assert.deepEqual([auth, search, query, hash], [undefined, '?', '', '']);
  assert.deepEqual(parse('no url'), {});
  assertThrowsText(() => parse('a', 'b'), '`url` is a required field');
  assert.throws(() => parse(Symbol()), TypeError);

  assert.throws(() => (unescapeRules.SPACES = 0), TypeError);
  assert.equal(formatForDisplay('http://u:p@h/a%20b', unescapeRules.SPACES), 'http://h/a b');
  for (const rules of [-1, 1.5, '1'])
    assertThrowsText(() => formatForDisplay('http://h', rules), '`unescape_rules` has an invalid value');
});

appTest('a URL object answers for its parts', () => {
  const cases = {
    'https://u:p@[::1]/a/b.c;d?#r': {
      getOrigin: 'https://[::1]/', getAsReferrer: 'https://[::1]/a/b.c;d?', getWithEmptyPath: 'https://u:p@[::1]/',
      hostNoBrackets: '::1', hostIsIPAddress: true, intPort: -1, effectiveIntPort: 443, extractFileName: 'b.c',
      hasQuery: true, query: '', pathForRequest: '/a/b.c;d?', innerUrl: '',
    },
    'filesystem:http://h:81/temporary/a': { innerUrl: 'http://h:81/temporary', path: '/a', getOrigin: 'http://h:81/' },
    'data:text/plain,a b': { isStandard: false, hasHost: false, getContent: 'text/plain,a b', getOrigin: '' },
    'http://h:99999': { isValid: false, isEmpty: false, spec: '', possiblyInvalidSpec: 'http://h:99999/' },
  };
  for (const [text, answers] of Object.entries(cases)) {
    for (const [method, expected] of Object.entries(answers)) {
      const answer = quarn.url.new(text)[method]();
      assert.equal(answer.spec?.() ?? answer, expected, `${method} of ${text}`);
    }
  }
  const url = quarn.url.new('http://a.example.com./');
  assert.deepEqual(['example.com', 'ample.com', ''].map((domain) => url.domainIs(domain)), [true, false, false]);
  assert.throws(() => url.spec.call({}));
});

appTest('a lone surrogate becomes U+FFFD in a URL, as in pages', () => {
  const { new: parse } = quarn.url;
  const base = parse('http://h/');
  for (const [text, expected] of [
    ['http://h/\uD800', 'http://h/%EF%BF%BD'],
    ['http://h/a\uDC00b?\uDBFF', 'http://h/a%EF%BF%BDb?%EF%BF%BD'],
    ['http://h/\uD83D\uDE00\uD83D', 'http://h/%F0%9F%98%80%EF%BF%BD'],
  ]) {
    assert.equal(new URL(text).href, expected);
    assert.deepEqual([parse(text).spec(), base.resolve(text).spec(), quarn.url.parse(text).href],
      [expected, expected, expected], text);
  }
});
