#pragma once

#include <v8.h>

#include <string>

namespace extensions {

// Where a module system gets the text of its modules.
class SourceMap {
 public:
  virtual ~SourceMap() = default;

  // Empty when there is no such module.
  virtual v8::Local<v8::String> GetSource(v8::Isolate* isolate, const std::string& name) const = 0;
  virtual bool Contains(const std::string& name) const = 0;
};

}  // namespace extensions
