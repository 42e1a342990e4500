#include <v8-profiler.h>

#include "ostrel/common/api/ostrel_api_key_weak_map.h"
#include "ostrel/common/api/remote_callback_freer.h"
#include "ostrel/common/native_module.h"
#include "ostrel/common/vexbind_converters/content_converter.h"

using DoubleID = std::pair<int, int>;

template <>
struct vexbind::Converter<DoubleID> {
  static std::optional<DoubleID> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
    const auto ids = ConvertFromV8<std::vector<int>>(isolate, value);
    if (!ids || ids->size() != 2) return std::nullopt;
    return DoubleID(ids->front(), ids->back());
  }
};

namespace ostrel::api {
namespace {

using Object = v8::Local<v8::Object>;

v8::Local<v8::Value> GetHiddenValue(v8::Isolate* isolate, Object object, std::string_view key) {
  return vexbind::Dictionary(isolate, object).GetHidden(key);
}

void SetHiddenValue(v8::Isolate* isolate, Object object, std::string_view key,
                    v8::Local<v8::Value> value) {
  vexbind::Dictionary(isolate, object).SetHidden(key, value);
}

void DeleteHiddenValue(v8::Isolate* isolate, Object object, std::string_view key) {
  SetHiddenValue(isolate, object, key, v8::Undefined(isolate));
}

int GetObjectHash(Object object) { return object->GetIdentityHash(); }

void TakeHeapSnapshot(v8::Isolate* isolate) { isolate->GetHeapProfiler()->TakeHeapSnapshot(); }

void SetRemoteCallbackFreer(v8::Isolate* isolate, Object object, int id,
                            content::WebContents* page) {
  RemoteCallbackFreer::BindTo(isolate, object, id, *page);
}

// Such a freer reports from the page whose context made it, and no context of this isolate has one.
void SetRemoteObjectFreer(Object object, int id) {}

void Initialize(vexbind::Dictionary& exports) {
  exports.SetMethod("getHiddenValue", &GetHiddenValue)
      .SetMethod("setHiddenValue", &SetHiddenValue)
      .SetMethod("deleteHiddenValue", &DeleteHiddenValue)
      .SetMethod("getObjectHash", &GetObjectHash)
      .SetMethod("takeHeapSnapshot", &TakeHeapSnapshot)
      .SetMethod("setRemoteCallbackFreer", &SetRemoteCallbackFreer)
      .SetMethod("setRemoteObjectFreer", &SetRemoteObjectFreer)
      .SetMethod("createIDWeakMap", &KeyWeakMapObject<int>::Create)
      .SetMethod("createDoubleIDWeakMap", &KeyWeakMapObject<DoubleID>::Create);
}

const NativeModule kModule("ostrel_common_v8_util", &Initialize);

}  // namespace
}  // namespace ostrel::api
