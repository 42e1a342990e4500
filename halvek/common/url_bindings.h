#pragma once

#include "platform/base/gurl.h"
#include "platform/extensions/object_backed_native_handler.h"

namespace halvek {

// `quarn.url`: URLs as the engine understands them.
class URLBindings : public extensions::ObjectBackedNativeHandler {
 public:
  static v8::Local<v8::Object> CreateApiObject(extensions::ScriptContext& context);

  explicit URLBindings(extensions::ScriptContext& context);

 private:
  v8::Local<v8::Value> New(Arguments arguments);
  v8::Local<v8::Value> Parse(Arguments arguments);
  v8::Local<v8::Value> FormatForDisplay(Arguments arguments);

  // Empty when the conversion of `value` to a string throws.
  std::optional<GURL> ToURL(v8::Local<v8::Value> value) const;
};

}  // namespace halvek
