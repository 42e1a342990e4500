'use strict';

module.exports = process.binding('ostrel_browser_component_updater').componentUpdater;
