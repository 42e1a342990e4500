'use strict';

// A session makes pages of its own, such as its extensions' background pages, which have to be
// WebContents of the runtime's kind from the start.
require('./webContents');

module.exports = process.binding('ostrel_browser_session');
