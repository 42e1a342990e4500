const { on, once, emit, removeListener, removeAllListeners, request } = require('ipc_utils');
const { ipc } = requireNative('ostrel').GetBinding();

function message(channel, args) {
  if (typeof channel !== 'string') throw new TypeError('channel must be a string');
  return [channel, ...args];
}

Object.assign(exports, {
  send: (channel, ...args) => ipc.send('ipc-message', message(channel, args)),
  sendSync: (channel, ...args) => request('ipc-message-sync', message(channel, args)),
  sendToHost: (channel, ...args) => ipc.send('ipc-message-host', message(channel, args)),
  on,
  once,
  emit,
  extras: { sendShared: ipc.sendShared, removeListener, removeAllListeners },
});
