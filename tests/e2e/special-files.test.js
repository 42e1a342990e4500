'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { defineApp, scratch, test } = require('./support/harness');

// How an image fares as a privileged page's picture.
const pictureOutcome = (src) =>
  new Promise((resolve) => {
    const image = new Image();
    image.onload = () => resolve('shown');
    image.onerror = () => resolve('failed');
    image.src = src;
  });

// Reads a pipe that nobody writes and a device without end in each way that an application can
// name a file, then saves a preference and quits.
const readsSpecialFiles = defineApp((lumeth, files) => {
  const { app, BrowserWindow, Menu, Tray, clipboard, dialog, nativeImage, session, shell } = lumeth;
  const failure = (read) => {
    try {
      read();
      return 'none';
    } catch (error) {
      return error.message;
    }
  };
  app.on('ready', async () => {
    const { openPrivileged } = require('./support/privileged');
    const { window, run } = await openPrivileged();
    const menu = new Menu();
    menu.insertItem(0, 1, 'item');
    const outcomes = {};
    for (const file of files) {
      outcomes[file] = {
        page: await run(pictureOutcome, file),
        createFromPath: nativeImage.createFromPath(file).isEmpty() ? 'empty' : 'an image',
        windowIcon: failure(() => window.setIcon(file)),
        tray: failure(() => new Tray(file)),
        menuIcon: failure(() => menu.setIcon(0, file)),
        messageBox: failure(() => dialog.showMessageBox(0, [], 0, 0, 0, '', '', '', file, null, () => {})),
        clipboard: failure(() => clipboard.writeImage(file)),
        readShortcutLink: failure(() => shell.readShortcutLink(file)),
      };
    }
    console.log(`outcomes ${JSON.stringify(outcomes)}`);
    const prefs = session.fromPartition('').userPrefs;
    prefs.registerStringPref('my.note', '', false);
    prefs.setStringPref('my.note', 'saved');
    app.on('quit', () => console.log('quit')).quit();
  });
});

test('special files give an error or an empty image, and the application goes on', async () => {
  const folder = scratch();
  const fifo = path.join(folder, 'pipe.png');
  execFileSync('mkfifo', [fifo]);
  const files = [fifo, '/dev/zero'];
  const { code, signal, stdout, stderr, lines } = await readsSpecialFiles.run({
    args: [`--user-data-dir=${folder}`],
    input: files,
  });
  assert.deepEqual([code, signal, lines.at(-1)], [0, null, 'quit'], stdout + stderr);

  const outcomes = JSON.parse(lines.find((line) => line.startsWith('outcomes ')).slice(9));
  const notAnImage = /^Error processing argument at index \d+, conversion failure from /;
  for (const file of files) {
    const { page, createFromPath, readShortcutLink, ...conversions } = outcomes[file];
    assert.deepEqual([page, createFromPath, readShortcutLink], ['failed', 'empty', 'Failed to read shortcut link'], file);
    for (const [way, message] of Object.entries(conversions)) assert.match(message, notAnImage, `${way} of ${file}`);
    assert.match(stderr, new RegExp(`could not read "${file}": is not a regular file`), stdout);
  }
  const prefs = JSON.parse(fs.readFileSync(path.join(folder, 'UserPrefs'), 'utf8'));
  assert.equal(prefs.my.note, 'saved');
});
