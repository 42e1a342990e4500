const { getTabID } = requireNative('tabViewInternal');

// Calls back with the tab id of the webview guest; on failure with nothing, while the namespace's
// `lastError` says why.
exports.getTabID = (instanceId, callback) => {
  if (!Number.isInteger(instanceId) || instanceId < -(2 ** 31) || instanceId >= 2 ** 31)
    throw new TypeError('Invalid invocation: instanceId must be an integer');
  if (typeof callback !== 'function') throw new TypeError('Invalid invocation: callback is required');
  const { tabID, error } = getTabID(instanceId);
  queueMicrotask(() => {
    if (error === undefined) return callback(tabID);
    const namespace = globalThis.chrome.tabViewInternal;
    namespace.lastError = { message: error };
    try {
      callback();
    } finally {
      delete namespace.lastError;
    }
  });
};
