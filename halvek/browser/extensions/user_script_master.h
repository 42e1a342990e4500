#pragma once

#include <map>
#include <string>
#include <string_view>

#include "halvek/browser/extensions/extension_registry.h"
#include "platform/content/isolated_worlds.h"

namespace extensions {

// Gives the pages of a base context one world for each enabled extension with content scripts,
// named by its id, which runs the scripts that match each document; and gives the extensions' own
// pages their namespaces.
class UserScriptMaster : public ExtensionRegistryObserver {
 public:
  static constexpr std::string_view kUserDataKey = "UserScriptMaster";

  static UserScriptMaster& Get(content::BrowserContext& context);

  // What runs in the extension's world of every document; empty without content scripts.
  static std::string GetWorldSource(const Extension& extension);
  // What the scripts of the extension's contexts of `kind`, "page" or "content", are told of it.
  static base::Value Describe(const Extension& extension, std::string_view kind);

  explicit UserScriptMaster(content::BrowserContext& base_context);
  ~UserScriptMaster();

 private:
  void Publish();

  // ExtensionRegistryObserver:
  void OnExtensionLoaded(const Extension& extension) override;
  void OnExtensionUnloaded(const Extension& extension, UnloadedExtensionReason reason) override;

  content::BrowserContext& context_;
  std::map<std::string, content::IsolatedWorld, std::less<>> worlds_;
  std::map<std::string, base::Value, std::less<>> pages_;
};

}  // namespace extensions
