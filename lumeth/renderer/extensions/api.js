// The `chrome` object of an extension's script context: its own pages, or its content scripts'
// world. Called with what the browser says of the extension and with the binding that carries
// messages; the browser's answers come to the receiver that this defines.
(description, post, receiverName) => {
  const { id, manifest, kind, messages } = description;
  const { stringify, parse } = JSON;
  const send = (message) => post(stringify(message));
  const baseURL = `chrome-extension://${id}/`;
  const isPage = kind === 'page';

  const calls = new Map();
  let lastCall = 0;
  let lastError;

  // Runs `callback` with lastError set while it runs; an error that nobody looks at is logged.
  const answer = (callback, error, result) => {
    if (!callback) {
      if (error) console.error(`Unchecked runtime.lastError: ${error}`);
      return;
    }
    lastError = error ? { message: error } : undefined;
    try {
      callback(...(error || result === undefined ? [] : [result]));
    } finally {
      lastError = undefined;
    }
  };
  const call = (name, args, callback) => {
    if (callback !== undefined && typeof callback !== 'function')
      throw new TypeError(`Invocation of ${name} takes a function as its callback.`);
    const callId = ++lastCall;
    calls.set(callId, callback);
    send({ type: 'call', id: callId, name, args });
  };

  const listeners = new Map();
  const event = (name) => {
    const set = new Set();
    listeners.set(name, set);
    return {
      addListener: (listener) => void set.add(listener),
      removeListener: (listener) => void set.delete(listener),
      hasListener: (listener) => set.has(listener),
      hasListeners: () => set.size > 0,
    };
  };

  // Each listener may answer with sendResponse, at once or, having returned true, later.
  const dispatchMessage = (set, [message, sender], replyId) => {
    let replied = false;
    const sendResponse = (response) => {
      if (replied) return;
      replied = true;
      send({ type: 'reply', replyId, responded: true, result: response });
    };
    let keepsOpen = false;
    for (const listener of [...set]) {
      try {
        keepsOpen = listener(message, sender, sendResponse) === true || keepsOpen;
      } catch (error) {
        console.error(error);
      }
    }
    if (!replied && !keepsOpen) {
      replied = true;
      send({ type: 'reply', replyId, responded: false, heard: set.size > 0 });
    }
  };

  // Each listener of webRequest is known to the browser by a number; a blocking one's answer
  // goes back with the request's.
  const requestListeners = new Map();
  let lastListener = 0;
  const requestEvent = (name) => {
    const ids = new Map();
    return {
      addListener: (listener, filter, extraInfoSpec) => {
        if (typeof listener !== 'function' || ids.has(listener)) return;
        const listenerId = ++lastListener;
        ids.set(listener, listenerId);
        requestListeners.set(listenerId, listener);
        call('webRequest.addListener', [name, filter ?? {}, extraInfoSpec ?? [], listenerId]);
      },
      removeListener: (listener) => {
        const listenerId = ids.get(listener);
        if (listenerId === undefined) return;
        ids.delete(listener);
        requestListeners.delete(listenerId);
        call('webRequest.removeListener', [listenerId]);
      },
      hasListener: (listener) => ids.has(listener),
      hasListeners: () => ids.size > 0,
    };
  };
  const deliverRequest = ({ listenerId, details, blockingId }) => {
    let response;
    try {
      response = requestListeners.get(listenerId)?.(details);
    } catch (error) {
      console.error(error);
    }
    if (blockingId !== undefined)
      send({ type: 'webRequestReply', blockingId, response: response ?? {} });
  };

  // Ports, by the id that the end which opened one made up.
  const ports = new Map();
  const makePort = (portId, name, sender) => {
    const port = {
      name,
      ...(sender ? { sender } : {}),
      postMessage: (message) => {
        if (!ports.has(portId)) throw new Error('Attempting to use a disconnected port object');
        send({ type: 'port', portId, message: message ?? null });
      },
      disconnect: () => {
        if (!ports.delete(portId)) return;
        send({ type: 'portDisconnect', portId });
      },
      onMessage: event(`port.onMessage.${portId}`),
      onDisconnect: event(`port.onDisconnect.${portId}`),
    };
    ports.set(portId, port);
    return port;
  };
  const portEvent = (kind, portId, args) => {
    const port = ports.get(portId);
    if (!port) return;
    if (kind === 'disconnect') ports.delete(portId);
    for (const listener of [...listeners.get(`port.on${kind === 'disconnect' ? 'Disconnect' : 'Message'}.${portId}`)]) {
      try {
        listener(...args, port);
      } catch (error) {
        console.error(error);
      }
    }
  };
  const connected = (set, { portId, name, sender }) => {
    if (set.size === 0) return send({ type: 'portDisconnect', portId });
    const port = makePort(portId, name, sender);
    for (const listener of [...set]) {
      try {
        listener(port);
      } catch (error) {
        console.error(error);
      }
    }
  };

  const receive = (message) => {
    if (message.type === 'webRequest') return deliverRequest(message);
    if (message.type === 'port') return portEvent('message', message.portId, [message.message]);
    if (message.type === 'portDisconnect') {
      lastError = message.error ? { message: message.error } : undefined;
      try {
        return portEvent('disconnect', message.portId, []);
      } finally {
        lastError = undefined;
      }
    }
    if (message.type === 'result') {
      const callback = calls.get(message.id);
      calls.delete(message.id);
      return answer(callback, message.error, message.result);
    }
    if (message.type !== 'event') return;
    // The page's scripts listen once they have run.
    if (message.name === 'runtime.onInstalled' && document.readyState !== 'complete')
      return addEventListener('load', () => receive(message), { once: true });
    const set = listeners.get(message.name) ?? new Set();
    if (message.name === 'runtime.onMessage') return dispatchMessage(set, message.args, message.replyId);
    if (message.name === 'runtime.onConnect') return connected(set, message.args[0]);
    for (const listener of [...set]) {
      try {
        listener(...message.args);
      } catch (error) {
        console.error(error);
      }
    }
  };
  Object.defineProperty(globalThis, receiverName, { value: (message) => receive(message) });

  // The trailing function, if any, is the callback.
  const split = (args) =>
    typeof args.at(-1) === 'function' ? [args.slice(0, -1), args.at(-1)] : [args, undefined];

  // Content scripts' URLs are ones that web pages can load.
  const resourceBase = description.resourceBase ?? baseURL;
  const getURL = (path) => resourceBase + String(path).replace(/^\/+/, '');

  const substitute = (text, substitutions) => {
    const list = substitutions === undefined ? [] : [].concat(substitutions).map(String);
    return text.replace(/\$(\$|[1-9])/g, (whole, digit) =>
      digit === '$' ? '$' : (list[Number(digit) - 1] ?? ''));
  };
  const getMessage = (name, substitutions) => {
    const entry = messages[String(name).toLowerCase()];
    return entry === undefined ? '' : substitute(entry, substitutions);
  };

  const runtime = {
    id,
    get lastError() {
      return lastError;
    },
    getURL,
    getManifest: () => parse(stringify(manifest)),
    getPlatformInfo: (callback) => call('runtime.getPlatformInfo', [], callback),
    sendMessage: (...all) => {
      const [args, callback] = split(all);
      const named = args.length > 1 && (typeof args[0] === 'string' || args[0] == null);
      const [target, message] = named ? args : [undefined, args[0]];
      if (target != null && target !== id) {
        return answer(callback, 'Could not establish connection. Receiving end does not exist.');
      }
      call('runtime.sendMessage', [message ?? null], callback);
    },
    onMessage: event('runtime.onMessage'),
    onInstalled: event('runtime.onInstalled'),
    connect: (...args) => {
      const named = typeof args[0] === 'string' || (args.length > 1 && args[0] == null);
      const [target, info] = named ? args : [undefined, args[0]];
      const portId = crypto.randomUUID();
      const port = makePort(portId, String(info?.name ?? ''));
      if (target != null && target !== id) {
        queueMicrotask(() => receive({ type: 'portDisconnect', portId,
          error: 'Could not establish connection. Receiving end does not exist.' }));
      } else {
        send({ type: 'connect', portId, name: port.name });
      }
      return port;
    },
    onConnect: event('runtime.onConnect'),
  };
  if (isPage) {
    // Every page of an extension is a page of its own: none reaches another's window.
    runtime.getBackgroundPage = (callback) => answer(callback, undefined, null);
  }

  const area = (name) => ({
    get: (keys, callback) => call('storage.get', [name, keys ?? null], callback),
    set: (items, callback) => call('storage.set', [name, items], callback),
    remove: (keys, callback) => call('storage.remove', [name, keys], callback),
    clear: (callback) => call('storage.clear', [name], callback),
    getBytesInUse: (keys, callback) =>
      typeof keys === 'function'
        ? call('storage.getBytesInUse', [name, null], keys)
        : call('storage.getBytesInUse', [name, keys ?? null], callback),
    QUOTA_BYTES: 5242880,
  });

  const chrome = {
    runtime,
    extension: {
      getURL,
      inIncognitoContext: false,
      get lastError() {
        return lastError;
      },
      ...(isPage ? { getBackgroundPage: () => null, getViews: () => [] } : {}),
    },
    i18n: {
      getMessage,
      getUILanguage: () => description.uiLanguage,
      getAcceptLanguages: (callback) => answer(callback, undefined, [description.uiLanguage]),
    },
    storage: { local: area('local'), sync: area('sync'), onChanged: event('storage.onChanged') },
  };
  // What it sends reaches the application as its pages' messages do, marked with the extension.
  chrome.ipcRenderer = { send: (channel, ...args) => call('ipc.send', [String(channel), ...args]) };
  const available = new Set(description.namespaces);
  if (available.has('management')) {
    chrome.management = { getSelf: (callback) => call('management.getSelf', [], callback) };
    if (available.has('management.getAll')) {
      chrome.management.get = (extensionId, callback) => call('management.get', [extensionId], callback);
      chrome.management.getAll = (callback) => call('management.getAll', [], callback);
    }
  }
  if (available.has('webRequest')) {
    chrome.webRequest = Object.fromEntries(
      ['onBeforeRequest', 'onBeforeSendHeaders', 'onSendHeaders', 'onHeadersReceived',
        'onBeforeRedirect', 'onResponseStarted', 'onCompleted', 'onErrorOccurred']
        .map((name) => [name, requestEvent(name)]));
    chrome.webRequest.onAuthRequired = event('webRequest.onAuthRequired');
  }
  for (const name of ['extension', 'i18n', 'ipcRenderer', 'runtime', 'storage']) {
    if (!available.has(name)) delete chrome[name];
  }
  send({ type: 'hello' });
  return chrome;
}
