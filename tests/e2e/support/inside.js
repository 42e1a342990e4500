// The harness as the runtime sees it.
'use strict';

const lumeth = require('lumeth');

const apps = [];

function defineApp(body) {
  apps.push(body);
}

function defineTask(body) {
  defineApp(({ app }, input) => {
    app.on('window-all-closed', () => {});
    // By the time of an immediate the event loop runs, so that the exit is an orderly one.
    app.once('ready', () =>
      setImmediate(async () => {
        console.log(`returned ${JSON.stringify({ value: await body(lumeth, input) })}`);
        app.exit(0);
      }),
    );
  });
}

module.exports = {
  appTest: (...args) => defineTask(args.at(-1)),
  defineApp,
  defineTask,
  runApp: (index, input) => apps[index](lumeth, input),
  test() {},
};
