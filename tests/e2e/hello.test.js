'use strict';

const assert = require('assert/strict');
const { once } = require('events');
const { defineTask, scratch, test } = require('./support/harness');
const { evaluate } = require('./support/pages');

// Answers what the example shows, then picks another colour.
const visit = defineTask(async ({ app, ipc, webContents }) => {
  const listeners = app.listeners('ready');
  require('../../examples/hello/main');
  app.listeners('ready').find((listener) => !listeners.includes(listener))();
  await once(ipc, 'greet');

  const [contents] = webContents.getAllWebContents();
  const shown = await evaluate(
    contents,
    `[$('launches').textContent, document.documentElement.dataset.accent, $('messages').innerText]`,
  );
  await Promise.all([
    once(ipc, 'set-accent'),
    evaluate(contents, `document.querySelector('[type=radio]:not(:checked)').click()`),
  ]);
  return shown;
});

test('the example talks to its page, and remembers across a restart', async () => {
  const home = scratch();
  const [launches, accent, messages] = await visit.run({ home });
  assert.deepEqual([launches, accent], ['1', 'iris']);
  assert.match(messages, /Hello, World! This is process \d+/);
  assert.deepEqual((await visit.run({ home })).slice(0, 2), ['2', 'sky']);
});
