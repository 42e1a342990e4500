#include "halvek/browser/component_updater/extension_component_installer.h"

#include "halvek/browser/component_updater/component_update_service.h"
#include "platform/base/files.h"
#include "platform/base/strings.h"

namespace component_updater {
namespace {

std::string HexToBytes(std::string_view hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(*base::ParseInteger<uint8_t>(hex.substr(i, 2), 16));
  return bytes;
}

}  // namespace

ExtensionComponentInstallerTraits::ExtensionComponentInstallerTraits(std::string public_key,
                                                                     ReadyCallback ready)
    : public_key_bytes_(base::Base64Decode(public_key).value_or("")),
      public_key_(std::move(public_key)),
      ready_(std::move(ready)) {}

std::string ExtensionComponentInstallerTraits::GetHash() const {
  return HexToBytes(base::Sha256Hex(public_key_bytes_));
}

std::filesystem::path ExtensionComponentInstallerTraits::GetRelativeInstallDir() const {
  return ComponentIdFromHash(GetHash());
}

bool ExtensionComponentInstallerTraits::VerifyInstallation(
    const base::Value& manifest, const std::filesystem::path& folder) const {
  return RewriteManifestFile(folder, manifest, public_key_) &&
         base::PathExists(folder / "manifest.json");
}

void ExtensionComponentInstallerTraits::ComponentReady(const std::string& version,
                                                       const std::filesystem::path& folder,
                                                       base::Value manifest) {
  ready_(folder);
}

void RegisterExtensionComponent(ComponentUpdateService& service, const std::string& public_key,
                                std::function<void()> registered,
                                ExtensionComponentInstallerTraits::ReadyCallback ready) {
  service.RegisterComponent(
      std::make_unique<ExtensionComponentInstallerTraits>(public_key, std::move(ready)),
      std::move(registered));
}

bool RewriteManifestFile(const std::filesystem::path& folder, const base::Value& manifest,
                         const std::string& public_key) {
  base::Value copy = manifest;
  copy["key"] = public_key;
  const std::string text = copy.dump(2, ' ', false, base::Value::error_handler_t::replace);
  return base::WriteFileAtomically(folder / "manifest.json", text);
}

}  // namespace component_updater
