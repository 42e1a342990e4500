// The page's functions that the browser process holds, each under one id for every time it was
// sent. Ids are what the browser releases; the key tells it that it has seen a function before.

const { v8 } = requireNative('ostrel').GetBinding();

const callbacks = new Map();
// Every frame of the page hears the calls and releases of all, so each counts from its own place.
let lastId = crypto.getRandomValues(new Int32Array(1))[0];

exports.add = (callback) => {
  const id = (lastId = (lastId + 1) | 0);
  callbacks.set(id, callback);
  const key = v8.getHiddenValueOnObject(callback, 'callbackKey') ?? id;
  v8.setHiddenValueOnObject(callback, 'callbackKey', key);
  return { id, key };
};

exports.get = (id) => callbacks.get(id);

exports.remove = (id) => callbacks.delete(id);
