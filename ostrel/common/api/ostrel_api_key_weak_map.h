#pragma once

#include "ostrel/common/key_weak_map.h"
#include "vexbind/wrappable.h"

namespace ostrel::api {

// A KeyWeakMap for scripts.
template <typename K>
class KeyWeakMapObject : public vexbind::Wrappable<KeyWeakMapObject<K>> {
 public:
  static constexpr char kClassName[] = "KeyWeakMap";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
    prototype.SetMethod("set", &KeyWeakMapObject::Set)
        .SetMethod("get", &KeyWeakMapObject::Get)
        .SetMethod("has", &KeyWeakMapObject::Has)
        .SetMethod("remove", &KeyWeakMapObject::Remove);
  }

  static vexbind::Handle<KeyWeakMapObject> Create(v8::Isolate* isolate) {
    return KeyWeakMapObject::Init(isolate, std::make_unique<KeyWeakMapObject>());
  }

 private:
  void Set(K key, v8::Local<v8::Object> object) { map_.Set(this->isolate(), key, object); }
  v8::Local<v8::Object> Get(K key) const { return map_.Get(this->isolate(), key); }
  bool Has(K key) const { return map_.Has(key); }
  void Remove(K key) { map_.Remove(key); }

  KeyWeakMap<K> map_;
};

}  // namespace ostrel::api
