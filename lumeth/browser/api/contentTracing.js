'use strict';

module.exports = process.binding('ostrel_browser_content_tracing');
