'use strict';

module.exports = process.binding('ostrel_browser_power_monitor').powerMonitor;
