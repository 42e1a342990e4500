'use strict';

module.exports = process.binding('ostrel_browser_desktop_capturer').desktopCapturer;
