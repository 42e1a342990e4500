// Stands in for objects of the browser process. lumeth/browser/remote.js is the other end, and
// explains the descriptions that travel between the two.

const callbacks = require('callbacks-registry');
const ipcUtils = require('ipc_utils');
const { fromBase64 } = require('messages');
const { GetBinding, contextId } = requireNative('ostrel');

const { ipc, v8 } = GetBinding();
const proxies = v8.createIDWeakMap();

function describe(value, ancestors = []) {
  if (Object(value) !== value || ArrayBuffer.isView(value)) return { type: 'value', value };

  const id = v8.getHiddenValueOnObject(value, 'remoteId');
  if (id !== undefined) return { type: 'remote', id };
  if (typeof value === 'function') return { type: 'callback', ...callbacks.add(value) };
  if (value instanceof Date) return { type: 'date', time: value.getTime() };
  if (ancestors.includes(value)) return describe(null);

  const inner = (item) => describe(item, [...ancestors, value]);
  if (Array.isArray(value)) return { type: 'array', items: Array.from(value, inner) };
  return { type: 'record', entries: Object.entries(value).map(([key, v]) => [key, inner(v)]) };
}

function revive(description) {
  switch (description.type) {
    case 'value':
      return description.value;
    case 'array':
      return description.items.map(revive);
    case 'record':
      return Object.fromEntries(description.entries.map(([key, item]) => [key, revive(item)]));
    case 'bytes':
      return fromBase64(description.base64);
    case 'date':
      return new Date(description.time);
    case 'error':
      return Object.assign(new Error(description.message), { name: description.name });
    default:
      return proxyFor(description);
  }
}

function request(operation, ...args) {
  const described = args.map((arg) => describe(arg));
  const reply = ipcUtils.request('LUMETH_BROWSER_REMOTE', [contextId, operation, described]);
  if (!reply) throw new Error('The browser process did not answer');
  if (reply.thrown) throw revive(reply.thrown);
  return revive(reply.result);
}

function proxyFor({ type, id, key, methods, properties }) {
  const known = proxies.get(key);
  if (known) {
    ipc.send('ipc-message', ['LUMETH_BROWSER_DEREFERENCE', id]);
    return known;
  }

  const proxy = type === 'function' ? (...args) => request('call', proxy, ...args) : {};
  for (const name of methods) {
    const value = (...args) => request('invoke', proxy, name, ...args);
    Object.defineProperty(proxy, name, { value, writable: true, configurable: true });
  }
  for (const name of properties) {
    const get = () => request('get', proxy, name);
    const set = (value) => request('set', proxy, name, value);
    Object.defineProperty(proxy, name, { get, set, configurable: true });
  }
  v8.setHiddenValueOnObject(proxy, 'remoteId', id);
  v8.setRemoteObjectFreer(proxy, id);
  proxies.set(key, proxy);
  return proxy;
}

ipcUtils.on('LUMETH_RENDERER_CALLBACK', (event, id, args) => {
  callbacks.get(id)?.(...JSON.parse(args).map(revive));
});
ipcUtils.on('LUMETH_RENDERER_RELEASE_CALLBACK', (event, id) => callbacks.remove(id));

exports.getCurrentWindow = () => request('getCurrentWindow');
exports.getUrlBindings = () => request('getUrlBindings');
