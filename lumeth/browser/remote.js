'use strict';

// Serves chrome.remote; lumeth/renderer/remote.js is the other end.
//
// Values travel as descriptions. Plain data is copied. Any other object stays here, and a function
// of the page stays there: the other side gets an `id`, which keeps the original alive until it is
// released, and a `key`. The id is new each time, so a release can never overtake a second
// hand-over. The key stays the same, so the receiver knows when it has a stand-in already.

const { isDate, isNativeError } = require('util').types;
const v8Util = process.binding('ostrel_common_v8_util');

const keys = new WeakMap();
let lastId = 0;

function nextId() {
  return (lastId = (lastId + 1) | 0);
}

function isPlainData(object) {
  const prototype = Object.getPrototypeOf(object);
  if (prototype !== Object.prototype && prototype !== null) return false;
  return Object.values(Object.getOwnPropertyDescriptors(object)).every(
    (member) => 'value' in member && typeof member.value !== 'function',
  );
}

// Runs no getter.
function listMembers(object) {
  const isMethod = new Map();
  const roots = [null, Object.prototype, Function.prototype];
  for (let owner = object; !roots.includes(owner); owner = Object.getPrototypeOf(owner)) {
    for (const [name, member] of Object.entries(Object.getOwnPropertyDescriptors(owner))) {
      if (!isMethod.has(name)) isMethod.set(name, typeof member.value === 'function');
    }
  }
  isMethod.delete('constructor');
  const names = [...isMethod.keys()];
  return {
    methods: names.filter((name) => isMethod.get(name)),
    properties: names.filter((name) => !isMethod.get(name)),
  };
}

// What one script context of a page holds of this process, and the other way round.
class RemoteContext {
  #contents;
  #objects = new Map();
  #callbacks = v8Util.createIDWeakMap();
  #isReleased = false;

  constructor(contents) {
    this.#contents = contents;
  }

  describe(value, ancestors = []) {
    if (typeof value === 'bigint') return this.describe(Number(value));
    if (Object(value) !== value) return { type: 'value', value };
    if (isDate(value)) return { type: 'date', time: value.getTime() };
    if (isNativeError(value)) return { type: 'error', name: value.name, message: value.message };
    if (ArrayBuffer.isView(value)) {
      const bytes = Buffer.from(value.buffer, value.byteOffset, value.byteLength);
      return { type: 'bytes', base64: bytes.toString('base64') };
    }
    if (ancestors.includes(value)) return this.#lend(value);

    const inner = (item) => this.describe(item, [...ancestors, value]);
    if (Array.isArray(value)) return { type: 'array', items: Array.from(value, inner) };
    if (!isPlainData(value)) return this.#lend(value);
    return { type: 'record', entries: Object.entries(value).map(([key, v]) => [key, inner(v)]) };
  }

  revive(description) {
    switch (description.type) {
      case 'array':
        return description.items.map((item) => this.revive(item));
      case 'record':
        return Object.fromEntries(description.entries.map(([key, v]) => [key, this.revive(v)]));
      case 'date':
        return new Date(description.time);
      case 'remote':
        return this.#objects.get(description.id);
      case 'callback':
        return this.#callbackFor(description);
      default:
        return description.value;
    }
  }

  dereference(id) {
    this.#objects.delete(id);
  }

  release() {
    this.#isReleased = true;
    this.#objects.clear();
  }

  #lend(object) {
    const id = nextId();
    if (!keys.has(object)) keys.set(object, id);
    if (!this.#isReleased) this.#objects.set(id, object);
    const type = typeof object === 'function' ? 'function' : 'object';
    return { type, id, key: keys.get(object), ...listMembers(object) };
  }

  #callbackFor({ id, key }) {
    const known = this.#callbacks.get(key);
    if (known) {
      this.#contents.send('LUMETH_RENDERER_RELEASE_CALLBACK', id);
      return known;
    }

    const callback = (...args) => {
      if (this.#isReleased) return;
      const described = JSON.stringify(args.map((arg) => this.describe(arg)));
      this.#contents.send('LUMETH_RENDERER_CALLBACK', id, described);
    };
    v8Util.setRemoteCallbackFreer(callback, id, this.#contents);
    this.#callbacks.set(key, callback);
    return callback;
  }
}

// For each WebContents, its contexts by id.
const pages = new WeakMap();

function watch(contents) {
  const contexts = new Map();
  contents.on('ipc-message', (event, [channel, id]) => {
    if (channel !== 'LUMETH_BROWSER_DEREFERENCE') return;
    for (const context of contexts.values()) context.dereference(id);
  });
  contents.on('LUMETH_BROWSER_CONTEXT_RELEASE', (event, [id]) => {
    contexts.get(id)?.release();
    contexts.delete(id);
  });
  contents.prependListener('will-destroy', () => contexts.forEach((context) => context.release()));
  return contexts;
}

function contextFor(contents, id) {
  if (!pages.has(contents)) pages.set(contents, watch(contents));
  const contexts = pages.get(contents);
  if (!contexts.has(id)) contexts.set(id, new RemoteContext(contents));
  return contexts.get(id);
}

const operations = {
  getCurrentWindow: (contents) => contents.getOwnerBrowserWindow(),
  getUrlBindings: () => quarn.url,
  call: (contents, target, ...args) => target(...args),
  invoke: (contents, target, name, ...args) => target[name](...args),
  get: (contents, target, name) => target[name],
  set: (contents, target, name, value) => void (target[name] = value),
};

exports.serve = (contents, event, [contextId, operation, args]) => {
  const context = contextFor(contents, contextId);
  let reply;
  try {
    const result = operations[operation](contents, ...args.map((arg) => context.revive(arg)));
    reply = { result: context.describe(result) };
  } catch (error) {
    reply = { thrown: context.describe(error) };
  }
  event.sendReply?.(JSON.stringify(reply));
};
