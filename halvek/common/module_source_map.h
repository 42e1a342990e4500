#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/extensions/source_map.h"

namespace halvek {

// Finds modules below a list of folders and archives, and makes each run as a CommonJS module.
class ModuleSourceMap : public extensions::SourceMap {
 public:
  // A file in an earlier root wins over any file in a later one.
  explicit ModuleSourceMap(std::vector<std::filesystem::path> roots) : roots_(std::move(roots)) {}

  v8::Local<v8::String> GetSource(v8::Isolate* isolate, const std::string& name) const override;
  bool Contains(const std::string& name) const override;

 private:
  std::optional<std::string> FindSource(const std::string& relative_path) const;

  const std::vector<std::filesystem::path> roots_;
};

}  // namespace halvek
