// What the page's modules are built on. No page can reach it, so it is run here.
'use strict';

const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { test } = require('node:test');

const modules = {};
function load(name) {
  if (modules[name]) return modules[name];
  const source = fs.readFileSync(path.join(__dirname, `../../lumeth/renderer/${name}.js`), 'utf8');
  new Function('exports', 'require', source)((modules[name] = {}), load);
  return modules[name];
}

const bind = (bridge) => load('natives').create(bridge, {}).ostrel.GetBinding();

test('sending refuses bad arguments, and says when it failed', () => {
  const sent = [];
  const { ipc } = bind({ send: (text) => sent.push(text), sendSync: assert.fail });
  assert.throws(() => ipc.send('c'), /Insufficient number of arguments/);
  assert.throws(() => ipc.send(1, []), /index 0, conversion failure from 1/);
  assert.throws(() => ipc.sendShared('c', {}), /index 1/);
  assert.throws(() => ipc.sendSync('c', []), /Unable to send OstrelViewHostMsg_Message_Sync/);
  assert.deepEqual(sent, []);
});

test('hidden values leave no trace on their object', () => {
  const { v8 } = bind({});
  const object = Object.freeze({});
  v8.setHiddenValueOnObject(object, 'k', 1);
  v8.setHiddenValue('k', 5);
  assert.equal(v8.getHiddenValueOnObject(object, 'k'), 1);
  assert.equal(v8.getHiddenValueOnObject(globalThis, 'k'), 5);
  v8.deleteHiddenValue(globalThis, 'k');
  assert.equal(v8.getHiddenValue('k'), undefined);
});
