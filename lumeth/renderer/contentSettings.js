const { getCurrent, getContentTypes } = requireNative('contentSettings');

// The setting of one content type for this frame; without a type, of every type that has rules.
exports.get = (type) => {
  if (type !== undefined) return getCurrent(type);
  return Object.fromEntries(getContentTypes().map((name) => [name, getCurrent(name)]));
};
