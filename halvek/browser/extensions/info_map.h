#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/extensions/extension.h"

namespace extensions {

// The extensions that the network side of a base context serves, and whether each may see its
// off-the-record twin's requests. It changes only in tasks of its own, so that an extension is
// ready only once requests can find it.
class InfoMap {
 public:
  struct Entry {
    std::shared_ptr<const Extension> extension;
    bool incognito_enabled = false;
  };

  void AddExtension(std::shared_ptr<const Extension> extension, bool incognito_enabled) {
    const std::string id = extension->id;
    extensions_[id] = {std::move(extension), incognito_enabled};
  }
  void RemoveExtension(std::string_view id) {
    if (const auto found = extensions_.find(id); found != extensions_.end())
      extensions_.erase(found);
  }

  const std::map<std::string, Entry, std::less<>>& extensions() const { return extensions_; }
  const Entry* Find(std::string_view id) const {
    const auto found = extensions_.find(id);
    return found == extensions_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, Entry, std::less<>> extensions_;
};

}  // namespace extensions
