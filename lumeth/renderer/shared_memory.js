// A page cannot map the browser's memory. Its wrappers hold a copy, which travels as a message.

class SharedMemoryWrapper {
  #value;
  #open = true;
  #read = false;

  constructor(value) {
    this.#value = value;
  }

  // Null once the wrapper is closed.
  static duplicate(wrapper) {
    return wrapper.#open ? { value: wrapper.#value } : null;
  }

  close() {
    this.#open = false;
    this.#value = undefined;
  }

  // Like the browser's wrapper, it can be read once.
  memory() {
    if (this.#read) return undefined;
    this.#read = true;
    return structuredClone(this.#value);
  }
}

exports.SharedMemoryWrapper = SharedMemoryWrapper;

exports.create = (...args) => {
  if (args.length === 0) throw '`data` is a required field';
  return new SharedMemoryWrapper(structuredClone(args[0]));
};
