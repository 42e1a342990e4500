// Runs in a privileged page before its own scripts. This file is a function body: it is given the
// `bridge` to the browser process, a description of the `context` and the `sources` of the
// modules, and returns the function that receives the browser's messages.

const modules = new Map();

function require(name) {
  if (!modules.has(name)) {
    modules.set(name, {});
    sources[name](modules.get(name), require, requireNative);
  }
  return modules.get(name);
}

function requireNative(name) {
  return natives[name];
}

const natives = require('natives').create(bridge, context);

function defineLazily(object, name, make) {
  const settle = (value) => {
    Object.defineProperty(object, name, { value, writable: true });
    return value;
  };
  const get = () => settle(make());
  Object.defineProperty(object, name, { get, set: settle, enumerable: true, configurable: true });
}

// A namespace has the functions that the context is entitled to, and its module's `extras`.
function bindNamespace(name, functions) {
  const module = require(name);
  return { ...Object.fromEntries(functions.map((key) => [key, module[key]])), ...module.extras };
}

globalThis.chrome ??= {};
for (const [name, functions] of Object.entries(context.namespaces)) {
  defineLazily(chrome, name, () => bindNamespace(name, functions));
}

if (globalThis.process === undefined) {
  globalThis.process = {
    type: 'renderer',
    version: '7.9.0',
    platform: 'linux',
    platformVersion: '',
  };
}

globalThis.quarn = {};
defineLazily(quarn, 'url', () => require('remote').getUrlBindings());
defineLazily(quarn, 'shared_memory', () => ({ create: require('shared_memory').create }));

if (context.webView) require('webView').install();

return (message) => {
  const { channel, args, guestEvent } = require('messages').read(message);
  if (guestEvent) {
    if (context.webView) require('webView').dispatch(guestEvent);
    return;
  }
  require('ipc_utils').emit(channel, {}, ...args);
};
