// Gives an extension's own pages their `chrome` object, in the pages' own world. Every page of the
// web runs this too, and it takes the binding from them before they run anything.
(api, extensions) => {
  const post = globalThis.__halvekExtensionPost;
  delete globalThis.__halvekExtensionPost;
  const description = Object.hasOwn(extensions, location.host) ? extensions[location.host] : null;
  if (typeof post !== 'function' || location.protocol !== 'chrome-extension:' || !description)
    return;
  globalThis.chrome = Object.assign(globalThis.chrome ?? {},
    api(description, post, '__halvekExtensionReceive'));
}
