#pragma once

#include "platform/extensions/object_backed_native_handler.h"
#include "platform/extensions/source_map.h"

namespace halvek {

// The native handler "path": what a module loader written in JavaScript needs.
class PathBindings : public extensions::ObjectBackedNativeHandler {
 public:
  PathBindings(extensions::ScriptContext& context, const extensions::SourceMap& source_map);

 private:
  v8::Local<v8::Value> Append(Arguments arguments);
  v8::Local<v8::Value> DirName(Arguments arguments);
  v8::Local<v8::Value> Require(Arguments arguments);

  // Throws unless the arguments of `route` are exactly `count` strings.
  std::vector<std::string> ExpectStrings(const std::string& route, size_t count,
                                         Arguments arguments) const;

  const extensions::SourceMap& source_map_;
};

}  // namespace halvek
