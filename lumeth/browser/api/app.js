'use strict';

const { app, appendSwitch, appendArgument } = process.binding('ostrel_browser_app');

app.commandLine = { appendSwitch, appendArgument };
app.startWorker = (...args) => app._startWorker(...args);
app.postMessage = (...args) => app._postMessage(...args);

module.exports = app;
