exports.EventEmitter = class EventEmitter {
  // The lists are replaced, never changed, so a listener may add and remove listeners.
  #listeners = new Map();

  on(name, listener) {
    this.#add(name, { listener, once: false });
  }

  once(name, listener) {
    this.#add(name, { listener, once: true });
  }

  removeListener(name, listener) {
    this.#remove(
      name,
      this.#entries(name).findLast((entry) => entry.listener === listener),
    );
  }

  removeAllListeners(name) {
    this.#listeners.delete(name);
  }

  // As with the page's own events, a listener that throws does not keep the others from running.
  emit(name, ...args) {
    const entries = this.#entries(name);
    for (const entry of entries) {
      if (entry.once) this.#remove(name, entry);
      try {
        entry.listener.apply(undefined, args);
      } catch (error) {
        reportError(error);
      }
    }
    return entries.length > 0;
  }

  #entries(name) {
    return this.#listeners.get(name) ?? [];
  }

  #add(name, entry) {
    if (typeof entry.listener !== 'function') throw new TypeError('listener must be a function');
    this.#listeners.set(name, [...this.#entries(name), entry]);
  }

  #remove(name, entry) {
    const rest = this.#entries(name).filter((other) => other !== entry);
    if (rest.length > 0) this.#listeners.set(name, rest);
    else this.#listeners.delete(name);
  }
};
