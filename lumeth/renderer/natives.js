// The page's half of the native handlers in ostrel/renderer: it checks arguments, and does by
// itself what needs the page's own heap.

const messages = require('messages');
const { SharedMemoryWrapper } = require('shared_memory');

const isAnything = () => true;
const isString = (value) => typeof value === 'string';
const isInt32 = (value) => typeof value === 'number' && value === (value | 0);
const isObject = (value) => Object(value) === value;
const isSharedMemory = (value) => value instanceof SharedMemoryWrapper;

// Makes `method` refuse arguments the way the browser's native functions do.
function typed(tests, method) {
  return (...args) => {
    tests.forEach((test, index) => {
      if (index >= args.length) throw new TypeError('Insufficient number of arguments.');
      if (test(args[index])) return;
      const from = isObject(args[index]) ? 'an object' : String(args[index]);
      throw new TypeError(
        `Error processing argument at index ${index}, conversion failure from ${from}`,
      );
    });
    return method(...args);
  };
}

function createIpc(bridge) {
  const transmit = (send, name, ...parameters) => {
    const message = messages.write(messages[name], ...parameters);
    try {
      return send(message);
    } catch (cause) {
      throw new Error(`Unable to send ${name}`, { cause });
    }
  };
  return {
    send: typed([isString, Array.isArray], (channel, args) => {
      transmit(bridge.send, 'OstrelViewHostMsg_Message', channel, args);
    }),
    sendSync: typed([isString, Array.isArray], (channel, args) =>
      transmit(bridge.sendSync, 'OstrelViewHostMsg_Message_Sync', channel, args),
    ),
    sendShared: typed([isString, isSharedMemory], (channel, wrapper) => {
      const copy = SharedMemoryWrapper.duplicate(wrapper);
      if (!copy) throw new Error('Could not create shared memory handle');
      transmit(bridge.send, 'OstrelViewHostMsg_Message_Shared', channel, copy.value);
    }),
  };
}

function createIDWeakMap() {
  const entries = new Map();
  const get = (key) => entries.get(key)?.deref();
  const collected = new FinalizationRegistry((key) => get(key) || entries.delete(key));
  return {
    set: typed([isInt32, isObject], (key, object) => {
      entries.set(key, new WeakRef(object));
      collected.register(object, key);
    }),
    get: typed([isInt32], get),
    has: typed([isInt32], (key) => get(key) !== undefined),
    remove: typed([isInt32], (key) => void entries.delete(key)),
  };
}

function createV8(ipc) {
  const hiddenValues = new WeakMap();
  const get = (object, key) => hiddenValues.get(object)?.get(key);
  const set = (object, key, value) => {
    if (!hiddenValues.has(object)) hiddenValues.set(object, new Map());
    hiddenValues.get(object).set(key, value);
  };
  const freers = new FinalizationRegistry((id) => {
    ipc.send('ipc-message', ['LUMETH_BROWSER_DEREFERENCE', id]);
  });
  return {
    getHiddenValue: typed([isString], (key) => get(globalThis, key)),
    setHiddenValue: typed([isString, isAnything], (key, value) => set(globalThis, key, value)),
    deleteHiddenValue: typed([isObject, isString], (object, key) => set(object, key, undefined)),
    getHiddenValueOnObject: typed([isObject, isString], get),
    setHiddenValueOnObject: typed([isObject, isString, isAnything], set),
    setRemoteObjectFreer: typed([isObject, isInt32], (object, id) => freers.register(object, id)),
    createIDWeakMap,
  };
}

function setGlobal(path, value) {
  if (!Array.isArray(path) || path.length === 0 || !path.every(isString)) return;
  let object = globalThis;
  for (const name of path.slice(0, -1)) {
    object = object[name];
    if (!isObject(object)) return;
  }
  Reflect.set(object, path.at(-1), value);
}

exports.create = (bridge, context) => {
  const ipc = createIpc(bridge);
  const v8 = createV8(ipc);

  const call = (handler, route, args) =>
    messages.write(messages.OstrelViewHostMsg_CallNative, handler, route, args);
  const answer =
    (handler, route) =>
    (...args) =>
      JSON.parse(bridge.sendSync(call(handler, route, args)));
  const post =
    (handler, route) =>
    (...args) =>
      bridge.send(call(handler, route, args));
  const ask = (route) => answer('contentSettings', route);
  const tell = (route) => post('webFrame', route);

  // Checked here, because conversion would turn NaN into a valid 0.
  const tellIntegers =
    (route) =>
    (...args) => {
      if (args.every(isInt32)) tell(route)(...args);
    };

  return {
    ostrel: { contextId: context.id, GetBinding: () => ({ ipc: { ...ipc }, v8: { ...v8 } }) },
    contentSettings: { getCurrent: ask('getCurrent'), getContentTypes: ask('getContentTypes') },
    webFrame: {
      executeJavaScript: tell('executeJavaScript'),
      setZoomLevel: tellIntegers('setZoomLevel'),
      setZoomLevelLimits: tellIntegers('setZoomLevelLimits'),
      setPageScaleLimits: tellIntegers('setPageScaleLimits'),
      setGlobal,
    },
    tabViewInternal: { getTabID: answer('tabViewInternal', 'getTabID') },
    webViewInternal: {
      getNextInstanceId: answer('webViewInternal', 'getNextInstanceId'),
      createGuest: answer('webViewInternal', 'createGuest'),
      attachGuest: answer('webViewInternal', 'attachGuest'),
      navigate: post('webViewInternal', 'navigate'),
      detachGuest: post('webViewInternal', 'detachGuest'),
      destroyGuest: post('webViewInternal', 'destroyGuest'),
      setBounds: post('webViewInternal', 'setBounds'),
      setAutoSize: post('webViewInternal', 'setAutoSize'),
    },
  };
};
