'use strict';

const assert = require('assert');
const zlib = require('zlib');
const { pack } = require('./support/archives');
const { defineTask, test, writeFiles } = require('./support/harness');
const { evaluate, load } = require('./support/pages');
const { fetchIn, loadFailure, xhr } = require('./support/requests');

const SVG = '<svg xmlns="http://www.w3.org/2000/svg" width="7" height="7"/>';
const BIG_SIZE = 70 * 1024 * 1024;

function makeArchive(extra) {
  const folder = writeFiles({
    'index.html': `<link rel=stylesheet href=css/a.css><script type=module src="a b.js?v=1"></script>
      <img src=a.svg><img src=a.svgz><img src=loose.svg>`,
    'css/a.css': 'body { margin: 3px }',
    'a b.js': 'window.ran = import.meta.url',
    'a.svg': SVG,
    'a.svgz': zlib.gzipSync(SVG),
    'loose.svg': SVG,
    digits: '0123456789',
    empty: '',
    ...extra,
  });
  return { folder: `file://${folder}`, archive: `file://${pack(folder, { unpack: ['loose.svg'] })}` };
}

const loadsPage = defineTask(async ({ webContents }, { folder, archive }) => {
  // Modules and XMLHttpRequest need access to other files.
  const contents = webContents.create({ allowFileAccessFromFileUrls: true });
  await load(contents, `${archive}/index.html`);
  assert.deepStrictEqual(
    await evaluate(
      contents,
      '[location.href, ran, getComputedStyle(document.body).margin, [...document.images].map((i) => i.width)]',
    ),
    [`${archive}/index.html`, `${archive}/a%20b.js?v=1`, '3px', [7, 7, 7]],
  );
  assert.equal((await xhr(contents, 'digits')).status, 200);
  assert.equal((await xhr(contents, `${folder}/a.svgz`)).text, SVG);
  const size = `new Promise((resolve) => {
    const r = Object.assign(new XMLHttpRequest(), { responseType: 'arraybuffer' });
    r.onloadend = () => resolve(r.response.byteLength);
    r.open('GET', 'big');
    r.send();
  })`;
  assert.equal(await evaluate(contents, size), BIG_SIZE);
  for (const url of [`${archive}/missing`, `${archive}/css`, `${folder}/css`, `${folder}/missing`]) {
    assert.equal(await loadFailure(contents, url), -6, url);
  }
});

test('a page in an archive loads under its own URL', () =>
  loadsPage.run({ input: makeArchive({ big: Buffer.alloc(BIG_SIZE) }) }));

const servesRanges = defineTask(async ({ session }, roots) => {
  for (const root of Object.values(roots)) {
    for (const [name, Range, expected] of [
      ['digits', 'bytes=2-4', '234'],
      ['digits', 'bytes=7-99', '789'],
      ['digits', 'bytes=-2', '89'],
      ['digits', 'bytes=4-2', '0123456789'],
      ['digits', 'lines=1-2', '0123456789'],
      ['digits', 'bytes=10-', -328],
      ['digits', 'bytes=0-1,4-5', -328],
      ['empty', undefined, ''],
      ['a.svgz', undefined, SVG],
      ['css', undefined, -6],
    ]) {
      const { error, response, body } = await fetchIn(session.fromPartition(''), `${root}/${name}`, {
        headers: { Range },
      });
      assert.strictEqual(error?.errorCode ?? body, expected, `${root}/${name} ${Range}`);
      if (error) continue;
      assert.equal(response.statusCode, 200);
      assert.deepStrictEqual(response.headers['access-control-allow-origin'], ['*']);
    }
  }
});

test('entries and plain files answer ranges', () => servesRanges.run({ input: makeArchive() }));
