'use strict';

const assert = require('assert');
const { execFileSync, spawn } = require('child_process');
const { appTest } = require('./support/harness');
const { picture } = require('./support/desktop');
const { run, until } = require('./support/x11');

const paste = (type, selection = 'clipboard') =>
  run('xclip', ['-o', '-selection', selection, '-t', type], { encoding: 'buffer' });

// Has another X client offer `data` for the duration of `check`.
async function withCopied(clipboard, type, data, check) {
  clipboard.clear();
  const owner = spawn('xclip', ['-quiet', '-selection', 'clipboard', '-t', type], {
    stdio: ['pipe', 'ignore', 'ignore'],
  });
  owner.stdin.end(data);
  await until(() => clipboard.availableFormats().length > 0);
  check();
  owner.kill();
  await until(() => clipboard.availableFormats().length === 0);
}

appTest('another X client reads what we write', async ({ clipboard, nativeImage }) => {
  const image = nativeImage.createFromBuffer(picture('5x3', 'blue'));
  const url = 'https://example.test/grüße';
  clipboard.write({ text: url, bookmark: 'Grüße', html: '<b>ü</b>', rtf: '{\\rtf1 x}', image });
  clipboard.writeText('selected', 'selection');

  assert.equal(String(await paste('UTF8_STRING')), url);
  assert.equal(String(await paste('text/html')), '<b>ü</b>');
  assert.equal(String(await paste('text/rtf')), '{\\rtf1 x}');
  assert.equal(String(await paste('_NETSCAPE_URL')), `${url}\nGrüße`);
  assert.equal(String(await paste('UTF8_STRING', 'primary')), 'selected');
  const input = await paste('image/png');
  const seen = execFileSync('identify', ['-format', '%wx%h %[pixel:p]', '-'], { input });
  assert.match(String(seen), /^5x3 (blue|srgba?\(0,0,255)/);

  assert.deepEqual(clipboard.readBookmark(), { title: 'Grüße', url });
  assert.deepEqual(clipboard.readImage().toBitmap(), image.toBitmap());
  assert.equal(clipboard.readText(5), url);
  assert.equal(clipboard.readText('selection'), 'selected');
});

appTest('we read what another X client writes', async ({ clipboard }) => {
  const marked = (start, end) =>
    `Version:0.9\r\nStartFragment:${start}\r\nEndFragment:${end}\r\n<p><i>x</i></p>`;
  const readHtml = () => clipboard.readHTML();
  const cases = [
    ['UTF8_STRING', 'naïve', () => clipboard.readText(), 'naïve'],
    ['text/html', '<p>naïve</p>', readHtml, '<p>naïve</p>'],
    ['text/html', Buffer.from('\ufeff<p>naïve</p>', 'utf16le'), readHtml, '<p>naïve</p>'],
    ['text/html', marked(50, 58), readHtml, '<i>x</i>'],
    ['text/html', marked(50, 99), readHtml, '<i>x</i></p>'],
    ['text/html', marked(99, -5), readHtml, ''],
    ['image/png', picture('7x2', 'red'), () => clipboard.readImage().getSize().width, 7],
    ['image/png', 'corrupt', () => clipboard.readImage().isEmpty(), true],
    ['x/own', 'bytes', () => [clipboard.availableFormats(), clipboard.read('x/own')], [['x/own'], 'bytes']],
  ];
  for (const [type, data, read, expected] of cases) {
    await withCopied(clipboard, type, data, () => assert.deepEqual(read(), expected));
  }
});

appTest('a write replaces everything, unless it has nothing', async ({ clipboard }) => {
  clipboard.writeHTML('<hr>');
  clipboard.write({ bookmark: 'no URL', text: 5, image: null });
  assert.throws(() => clipboard.writeText(5), TypeError);
  assert.equal(clipboard.readHtml(), '<hr>');

  clipboard.writeText('text');
  assert.deepEqual([clipboard.has('text/plain'), clipboard.has('text/html')], [true, false]);
  clipboard.clear();
  assert.deepEqual([clipboard.readText(), clipboard.availableFormats()], ['', []]);
});
