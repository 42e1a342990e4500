'use strict';

const ipc = require('./api/ipc');

// Without a listener, the channel "error" would throw.
function forward(event, [channel, ...args]) {
  const isHeard = typeof channel === 'string' && ipc.listenerCount(channel) > 0;
  return isHeard && ipc.emit(channel, event, ...args);
}

function forwardSync(event, message) {
  const hasOwnListener = this.listenerCount('ipc-message-sync') > 1;
  if (!forward(event, message) && !hasOwnListener) event.sendReply('null');
}

function serveRemote(event, request) {
  require('./remote').serve(this, event, request);
}

// Gives a new WebContents the runtime's own listeners.
exports.listenTo = (contents) => {
  contents.on('ipc-message', forward);
  contents.on('ipc-message-sync', forwardSync);
  contents.on('LUMETH_BROWSER_REMOTE', serveRemote);
};
