#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/observer_list.h"
#include "platform/extensions/extension.h"

namespace content {
class BrowserContext;
}

namespace extensions {

enum class UnloadedExtensionReason { kUndefined = 0, kDisable = 1, kUpdate = 2, kUninstall = 3 };

using ExtensionSet = std::map<std::string, std::shared_ptr<const Extension>, std::less<>>;

// Hears of extensions as they come and go. Every method has an empty default.
class ExtensionRegistryObserver {
 public:
  virtual void OnExtensionLoaded(const Extension& extension) {}
  virtual void OnExtensionReady(const Extension& extension) {}
  virtual void OnExtensionUnloaded(const Extension& extension, UnloadedExtensionReason reason) {}
  // `previous_version` is empty for a first install.
  virtual void OnExtensionInstalled(const Extension& extension, std::string_view previous_version) {
  }

 protected:
  ~ExtensionRegistryObserver() = default;
};

// The extensions that a base browser context knows, in five sets and a sixth of those that are
// ready. An id is in at most one of the five.
class ExtensionRegistry {
 public:
  static constexpr std::string_view kUserDataKey = "ExtensionRegistry";

  enum IncludeFlag {
    kEnabled = 1,
    kDisabled = 2,
    kTerminated = 4,
    kBlacklisted = 8,
    kBlocked = 16,
    kEverything = 31,
  };

  // The registry of the context's base context, made on first use.
  static ExtensionRegistry& Get(content::BrowserContext& context);

  const ExtensionSet& enabled_extensions() const { return enabled_; }
  const ExtensionSet& disabled_extensions() const { return disabled_; }
  const ExtensionSet& terminated_extensions() const { return terminated_; }
  const ExtensionSet& blacklisted_extensions() const { return blacklisted_; }
  const ExtensionSet& blocked_extensions() const { return blocked_; }
  const ExtensionSet& ready_extensions() const { return ready_; }

  // Looks in the sets of `include_mask`, in the order above.
  std::shared_ptr<const Extension> GetExtensionById(std::string_view id, int include_mask) const;
  // The enabled extension that a "chrome-extension" URL names.
  std::shared_ptr<const Extension> GetEnabledExtensionForURL(const GURL& url) const;

  // Each set answers whether it had the id.
  bool AddEnabled(std::shared_ptr<const Extension> extension);
  bool RemoveEnabled(std::string_view id);
  bool AddDisabled(std::shared_ptr<const Extension> extension);
  bool RemoveDisabled(std::string_view id);
  bool AddTerminated(std::shared_ptr<const Extension> extension);
  bool RemoveTerminated(std::string_view id);
  bool AddBlacklisted(std::shared_ptr<const Extension> extension);
  bool RemoveBlacklisted(std::string_view id);
  bool AddReady(std::shared_ptr<const Extension> extension);
  bool RemoveReady(std::string_view id);

  void TriggerOnLoaded(const Extension& extension);
  void TriggerOnReady(const Extension& extension);
  void TriggerOnUnloaded(const Extension& extension, UnloadedExtensionReason reason);
  void TriggerOnInstalled(const Extension& extension, std::string_view previous_version);

  void AddObserver(ExtensionRegistryObserver* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(ExtensionRegistryObserver* observer) { observers_.RemoveObserver(observer); }

 private:
  ExtensionSet enabled_;
  ExtensionSet disabled_;
  ExtensionSet terminated_;
  ExtensionSet blacklisted_;
  ExtensionSet blocked_;
  ExtensionSet ready_;
  base::ObserverList<ExtensionRegistryObserver> observers_;
};

}  // namespace extensions
