'use strict';

module.exports = process.binding('ostrel_browser_download_item').DownloadItem;
