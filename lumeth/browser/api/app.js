'use strict';

const { app, appendSwitch, appendArgument } = process.binding('ostrel_browser_app');

app.commandLine = { appendSwitch, appendArgument };

module.exports = app;
