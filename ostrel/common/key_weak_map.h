/*
 * Maps keys to script objects without keeping those objects alive. Each entry holds a weak V8
 * handle, and V8's callback goes through the map pointer and key stored in the entry to erase it.
 * The map must therefore stay at one address, so it can be neither copied nor moved.
 */
#pragma once

#include <v8.h>

#include <map>
#include <vector>

namespace ostrel::api {

// Script objects by key. An entry goes when its object is collected.
template <typename K>
class KeyWeakMap {
 public:
  KeyWeakMap() = default;
  KeyWeakMap(const KeyWeakMap&) = delete;
  KeyWeakMap& operator=(const KeyWeakMap&) = delete;

  void Set(v8::Isolate* isolate, const K& key, v8::Local<v8::Object> object) {
    // Map nodes do not move, so the entry's address can serve as the callback's parameter.
    // Replacing an entry resets its old handle, which cancels that object's callback.
    Entry& entry =
        entries_.insert_or_assign(key, Entry{this, key, {isolate, object}}).first->second;
    entry.object.SetWeak(&entry, &OnCollected, v8::WeakCallbackType::kParameter);
  }

  // Empty when the key is absent.
  v8::Local<v8::Object> Get(v8::Isolate* isolate, const K& key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? v8::Local<v8::Object>() : found->second.object.Get(isolate);
  }

  bool Has(const K& key) const { return entries_.contains(key); }
  // By value, because OnCollected passes the key inside the very entry that is erased.
  void Remove(K key) { entries_.erase(key); }

  // In the order of their keys.
  std::vector<v8::Local<v8::Object>> Values(v8::Isolate* isolate) const {
    std::vector<v8::Local<v8::Object>> values;
    for (const auto& [key, entry] : entries_) values.push_back(entry.object.Get(isolate));
    return values;
  }

 private:
  struct Entry {
    KeyWeakMap* map;
    K key;
    v8::Global<v8::Object> object;
  };

  static void OnCollected(const v8::WeakCallbackInfo<Entry>& info) {
    // V8 requires the callback to reset the handle; erasing the entry does so by destroying it.
    info.GetParameter()->map->Remove(info.GetParameter()->key);
  }

  std::map<K, Entry> entries_;
};

}  // namespace ostrel::api
