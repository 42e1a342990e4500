#pragma once

#include <map>
#include <string>
#include <string_view>

#include "halvek/browser/extensions/extension_registry.h"
#include "platform/content/isolated_worlds.h"

namespace extensions {

// Gives the pages of a base context one world for each enabled extension with content scripts,
// named by its id, which runs the scripts that match each document.
class UserScriptMaster : public ExtensionRegistryObserver {
 public:
  static constexpr std::string_view kUserDataKey = "UserScriptMaster";

  static UserScriptMaster& Get(content::BrowserContext& context);

  // What runs in the extension's world of every document; empty without content scripts.
  static std::string GetWorldSource(const Extension& extension);

  explicit UserScriptMaster(content::BrowserContext& base_context);
  ~UserScriptMaster();

 private:
  void Publish();

  // ExtensionRegistryObserver:
  void OnExtensionLoaded(const Extension& extension) override;
  void OnExtensionUnloaded(const Extension& extension, UnloadedExtensionReason reason) override;

  content::BrowserContext& context_;
  std::map<std::string, content::IsolatedWorld, std::less<>> worlds_;
};

}  // namespace extensions
