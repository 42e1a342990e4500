#pragma once

#include <functional>
#include <vector>

#include "ostrel/browser/api/event_emitter.h"
#include "ostrel/common/key_weak_map.h"
#include "platform/base/supports_user_data.h"

namespace ostrel::api {

class TrackableObjectBase {
 public:
  // 0 until the wrapper is bound, which includes its "_init".
  int ID() const { return weak_map_id_; }

  // Lets FromWrappedClass find this object.
  void AttachAsUserData(base::SupportsUserData& wrapped) const;

  // 0 when nothing is attached.
  static int GetIDFromWrappedClass(const base::SupportsUserData& wrapped);

 protected:
  ~TrackableObjectBase();

  void Track(int id, vexbind::WrappableBase& object);

 private:
  int weak_map_id_ = 0;
  std::function<void()> cleanup_;
};

// A wrapped class whose objects have ids (from 1, per class) and can be found by them. Those still
// alive when the event loop ends are destroyed then, newest first. Destroyed ones are never found.
template <typename T>
class TrackableObject : public TrackableObjectBase, public EventEmitter<T> {
 public:
  static T* FromWeakMapID(v8::Isolate* isolate, int id) {
    const v8::HandleScope handles(isolate);
    return vexbind::ConvertFromV8<T*>(isolate, WeakMap().Get(isolate, id)).value_or(nullptr);
  }

  static T* FromWrappedClass(v8::Isolate* isolate, const base::SupportsUserData& wrapped) {
    return FromWeakMapID(isolate, GetIDFromWrappedClass(wrapped));
  }

  static std::vector<v8::Local<v8::Object>> GetAll(v8::Isolate* isolate) {
    std::vector<v8::Local<v8::Object>> wrappers = WeakMap().Values(isolate);
    std::erase_if(wrappers, [isolate](v8::Local<v8::Object> wrapper) {
      return !vexbind::ConvertFromV8<T*>(isolate, wrapper);
    });
    return wrappers;
  }

 protected:
  ~TrackableObject() override { RemoveFromWeakMap(); }

  void InitWith(v8::Isolate* isolate, v8::Local<v8::Object> wrapper) override {
    static int last_id = 0;
    EventEmitter<T>::InitWith(isolate, wrapper);
    Track(++last_id, *this);
    WeakMap().Set(isolate, ID(), wrapper);
  }

  void RemoveFromWeakMap() { WeakMap().Remove(ID()); }

 private:
  static KeyWeakMap<int>& WeakMap() {
    static auto* const map = new KeyWeakMap<int>;
    return *map;
  }
};

}  // namespace ostrel::api
