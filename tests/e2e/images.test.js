'use strict';

const assert = require('assert');
const path = require('path');
const { pack } = require('./support/archives');
const { appTest, writeFiles } = require('./support/harness');
const { picture } = require('./support/desktop');

const firstPixel = (image) => image.toBitmap().readUInt32LE().toString(16);

appTest('a file name tells its scale, also inside an archive', async ({ nativeImage }) => {
  const folder = writeFiles({
    'icon.png': picture('16x16', 'red'),
    'icon@2x.png': picture('32x32', 'blue'),
    'only@2x.png': picture('32x20', 'blue'),
    'upper@2X.png': picture('32x32', 'blue'),
    'odd@bx.png': picture('32x32', 'blue'),
    'photo.jpg': picture('8x4', 'white', 'jpeg'),
    'app.ICO': picture('48x48', 'lime', 'ico'),
    'corrupt.png': picture('16x16', 'red').subarray(0, 60),
    'corrupt.ico': 'no icon',
    'other-format.png': picture('16x16', 'red', 'gif'),
  });
  const archive = pack(folder);

  const cases = [
    ['icon.png', 16, 16, 'ffff0000'],
    ['icon@2x.png', 16, 16, 'ff0000ff'],
    ['only.png', 16, 10, 'ff0000ff'],
    ['upper@2X.png', 16, 16, 'ff0000ff'],
    ['odd@bx.png', 32, 32, 'ff0000ff'],
    ['photo.jpg', 8, 4, 'ffffffff'],
    ['app.ICO', 256, 256, 'ff00ff00'],
  ];
  for (const root of [folder, archive]) {
    for (const [name, width, height, pixel] of cases) {
      const image = nativeImage.createFromPath(`${root}/sub/../${name}`);
      assert.deepEqual([name, image.getSize(), firstPixel(image)], [name, { width, height }, pixel]);
      assert.equal(image.getBitmap().length, 4 * width * height);
    }
    for (const name of ['corrupt.png', 'corrupt.ico', 'other-format.png', 'missing.png', '']) {
      assert.ok(nativeImage.createFromPath(path.join(root, name)).isEmpty(), name);
    }
  }
});

appTest('images come from buffers and data URLs, and go back', async ({ nativeImage }) => {
  const png = picture('8x6', 'rgba(255,0,0,0.5)');
  const image = nativeImage.createFromBuffer(png);
  assert.match(firstPixel(image), /^(80|7f)\1{1}0000$/, 'premultiplied');
  assert.deepEqual(nativeImage.createFromBuffer(png, 2).getSize(), { width: 4, height: 3 });
  assert.deepEqual(nativeImage.createFromDataURL(image.toDataURL()).toBitmap(), image.toBitmap());

  const jpeg = image.toJPEG(90).toString('base64');
  assert.equal(nativeImage.createFromDataURL(`data:image/jpeg;base64,${jpeg}`).getSize().width, 8);
  const escaped = png.toString('hex').replace(/../g, '%$&');
  assert.equal(nativeImage.createFromDataURL(`data:IMAGE/png,${escaped}`).getSize().width, 8);

  const empties = [
    nativeImage.createEmpty(),
    nativeImage.createFromBuffer(Buffer.from('text')),
    nativeImage.createFromBuffer(new Uint8Array()),
    ...[0, -1, NaN, 1e-9].map((scale) => nativeImage.createFromBuffer(png, scale)),
    ...[`image/png;base64,${jpeg}`, 'image/png;base64,!', `text/plain,${escaped}`, ''].map((rest) =>
      nativeImage.createFromDataURL(`data:${rest}`),
    ),
  ];
  for (const empty of empties) {
    assert.ok(empty.isEmpty());
    assert.equal(empty.toDataURL(), 'data:image/png;base64,');
    assert.equal(empty.toBitmap().length + empty.toJPEG(50).length, 0);
  }
  assert.throws(() => nativeImage.createFromBuffer({}), TypeError);
  assert.throws(() => image.getNativeHandle(), { message: 'Not implemented' });
});
