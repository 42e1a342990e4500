#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "halvek/browser/extensions/extension_prefs.h"
#include "halvek/browser/extensions/extension_registry.h"
#include "halvek/browser/extensions/extension_service.h"
#include "halvek/browser/extensions/info_map.h"
#include "platform/base/lifetime.h"
#include "platform/base/one_shot_event.h"

namespace halvek {
class HalvekBrowserContext;
}

namespace extensions {

// Decides what happens to the extensions of a browser context as they are added, enabled,
// disabled and unloaded. A context and its off-the-record twin share the part that holds them.
class OstrelExtensionSystem {
 public:
  static constexpr std::string_view kUserDataKey = "OstrelExtensionSystem";

  class Shared;

  // The context's system, made on first use.
  static OstrelExtensionSystem& Get(content::BrowserContext& context);

  explicit OstrelExtensionSystem(halvek::HalvekBrowserContext& context);

  // Sets up the services once. Only with `extensions_enabled` does the system become ready.
  void InitForRegularProfile(bool extensions_enabled);

  // Null until the system is ready.
  ExtensionService* extension_service();
  InfoMap& info_map();
  base::OneShotEvent& ready();

  // Lets requests find the extension, then runs `reply`.
  void RegisterExtensionWithRequestContexts(std::shared_ptr<const Extension> extension,
                                            std::function<void()> reply);
  void UnregisterExtensionWithRequestContexts(std::string_view id, UnloadedExtensionReason reason);

 private:
  halvek::HalvekBrowserContext& context_;
  Shared& shared_;
};

// Whether an extension sees what happens in the context's off-the-record twin.
bool IsExtensionIncognitoEnabled(std::string_view id, content::BrowserContext& context);

class OstrelExtensionSystem::Shared : public ExtensionService {
 public:
  static constexpr std::string_view kUserDataKey = "OstrelExtensionSystem::Shared";

  // The base context's.
  static Shared& Get(content::BrowserContext& context);

  explicit Shared(halvek::HalvekBrowserContext& base_context);

  void Init(bool extensions_enabled);
  bool is_initialized() const { return initialized_; }
  InfoMap& info_map() { return info_map_; }
  base::OneShotEvent& ready() { return ready_; }

  // ExtensionService:
  bool IsExtensionEnabled(std::string_view id) const override;
  std::shared_ptr<const Extension> GetInstalledExtension(std::string_view id) const override;
  void EnableExtension(std::string_view id) override;
  void DisableExtension(std::string_view id, int disable_reasons) override;
  void NotifyExtensionLoaded(std::shared_ptr<const Extension> extension) override;
  void NotifyExtensionUnloaded(std::shared_ptr<const Extension> extension,
                               UnloadedExtensionReason reason) override;
  std::shared_ptr<const Extension> AddExtension(
      std::shared_ptr<const Extension> extension) override;
  std::shared_ptr<const Extension> GetExtensionById(std::string_view id,
                                                    bool include_disabled) const override;
  bool is_ready() const override { return ready_.is_signaled(); }

 private:
  void UnloadExtension(std::string_view id, UnloadedExtensionReason reason);

  halvek::HalvekBrowserContext& context_;
  ExtensionRegistry& registry_;
  ExtensionPrefs prefs_;
  InfoMap info_map_;
  bool initialized_ = false;
  base::OneShotEvent ready_;
  base::Lifetime lifetime_;
};

}  // namespace extensions
