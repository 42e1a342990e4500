'use strict';

const assert = require('assert');
const { once } = require('events');
const { appTest } = require('./support/harness');

appTest('the updater keeps no feed and finds nothing', async ({ autoUpdater }) => {
  const events = [];
  autoUpdater.emit = (name) => events.push(name);
  autoUpdater.setFeedURL('https://updates.example/feed', { Authorization: 'x', Count: 3 });
  autoUpdater.setFeedURL('https://updates.example/other', 'not headers');
  assert.equal(autoUpdater.getFeedURL(), '');
  assert.equal(autoUpdater.checkForUpdates(), undefined);
  assert.throws(() => autoUpdater.setFeedURL(3), TypeError);
  assert.throws(() => autoUpdater.setFeedURL(), TypeError);
  assert.equal(autoUpdater.quitAndInstall(), undefined);
  assert.deepEqual(events, []);
});

appTest('quitAndInstall asks every window to close, and one may refuse', async ({ app, autoUpdater, BrowserWindow }) => {
  const windows = [1, 2, 3].map(() => new BrowserWindow({ show: false }));
  windows[1].on('close', (event) => event.preventDefault());
  const closed = [once(windows[0], 'closed'), once(windows[2], 'closed')];
  autoUpdater.quitAndInstall();
  autoUpdater.quitAndInstall();
  await Promise.all(closed);
  assert.deepEqual(
    windows.map((window) => window.isDestroyed()),
    [true, false, true],
  );
  assert.equal(BrowserWindow.getAllWindows().length, 1);
  // The one that stayed closes when asked on its own, and the application goes on.
  windows[1].removeAllListeners('close');
  const last = once(windows[1], 'closed');
  windows[1].close();
  await last;
  assert.equal(app.isReady(), true);
});
