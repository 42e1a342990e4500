'use strict';

module.exports = process.binding('ostrel_browser_system_preferences').systemPreferences;
