#pragma once

#include <functional>
#include <string>

#include "halvek/browser/component_updater/installer_traits.h"

namespace component_updater {

// A component that the application names by its publisher's key, in Base64. Its manifest gets
// the key, so that the extension system gives it the same id.
class ExtensionComponentInstallerTraits : public InstallerTraits {
 public:
  using ReadyCallback = std::function<void(const std::filesystem::path& folder)>;

  ExtensionComponentInstallerTraits(std::string public_key, ReadyCallback ready);

  std::string GetHash() const override;
  std::filesystem::path GetRelativeInstallDir() const override;
  std::string GetName() const override { return ""; }
  bool VerifyInstallation(const base::Value& manifest,
                          const std::filesystem::path& folder) const override;
  void ComponentReady(const std::string& version, const std::filesystem::path& folder,
                      base::Value manifest) override;

 private:
  const std::string public_key_bytes_;
  const std::string public_key_;
  const ReadyCallback ready_;
};

class ComponentUpdateService;

// Registers the component that the key, in Base64, signs with the service.
void RegisterExtensionComponent(ComponentUpdateService& service, const std::string& public_key,
                                std::function<void()> registered,
                                ExtensionComponentInstallerTraits::ReadyCallback ready);

// Writes the manifest with "key" set, replacing the file atomically. False when it could not.
bool RewriteManifestFile(const std::filesystem::path& folder, const base::Value& manifest,
                         const std::string& public_key);

}  // namespace component_updater
