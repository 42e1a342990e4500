const webFrame = requireNative('webFrame');

Object.assign(exports, webFrame);

exports.setGlobal = (path, value) => {
  webFrame.setGlobal(typeof path === 'string' ? path.split('.') : path, value);
};
