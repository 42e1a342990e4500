#pragma once

#include <memory>
#include <string_view>

#include "halvek/browser/extensions/extension_registry.h"

namespace extensions {

// Why an extension is turned off; a set of bits.
enum DisableReason {
  kDisableUserAction = 1 << 0,
  kDisableReload = 1 << 2,
  kDisableUpdateRequiredByPolicy = 1 << 14,
};

// Adds, enables and disables the extensions of a base context.
class ExtensionService {
 public:
  virtual bool IsExtensionEnabled(std::string_view id) const = 0;
  // From any set.
  virtual std::shared_ptr<const Extension> GetInstalledExtension(std::string_view id) const = 0;
  virtual void EnableExtension(std::string_view id) = 0;
  virtual void DisableExtension(std::string_view id, int disable_reasons) = 0;
  virtual void NotifyExtensionLoaded(std::shared_ptr<const Extension> extension) = 0;
  virtual void NotifyExtensionUnloaded(std::shared_ptr<const Extension> extension,
                                       UnloadedExtensionReason reason) = 0;
  virtual std::shared_ptr<const Extension> AddExtension(
      std::shared_ptr<const Extension> extension) = 0;
  // The enabled one, or with `include_disabled` a disabled one too.
  virtual std::shared_ptr<const Extension> GetExtensionById(std::string_view id,
                                                            bool include_disabled) const = 0;
  virtual bool is_ready() const = 0;

 protected:
  ~ExtensionService() = default;
};

}  // namespace extensions
