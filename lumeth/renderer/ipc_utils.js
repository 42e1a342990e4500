// Where the browser's messages arrive, and the conventions of those that leave.

const { EventEmitter } = require('event_emitter');
const { ipc } = requireNative('ostrel').GetBinding();

const emitter = new EventEmitter();
for (const name of ['on', 'once', 'emit', 'removeListener', 'removeAllListeners']) {
  exports[name] = emitter[name].bind(emitter);
}

// The reply is JSON text. It is empty when the browser can no longer answer.
exports.request = (channel, args) => JSON.parse(ipc.sendSync(channel, args) || 'null');
