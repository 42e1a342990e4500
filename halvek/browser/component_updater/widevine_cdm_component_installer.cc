/*
 * Brings the Widevine CDM to the engine by two ways that share one traits class.
 * RegisterWidevineCdmComponent gives the traits to the update service, for CDMs that the service
 * installs; RegisterInstalledWidevineCdm uses a local instance to find the newest usable folder of
 * an earlier run. ComponentReady is where a CDM is handed over: it checks the manifest, registers
 * the library and then runs the callback.
 */
#include "halvek/browser/component_updater/widevine_cdm_component_installer.h"

#include <algorithm>
#include <system_error>

#include "halvek/browser/component_updater/component_update_service.h"
#include "halvek/browser/component_updater/update_protocol.h"
#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/strings.h"
#include "platform/content/cdm_registry.h"

namespace component_updater {
namespace {

namespace fs = std::filesystem;

// The SHA-256 of the key that signs the Widevine CDM's packages is a setting of the build. Only its
// first half, which the component's id spells, is known here; until the rest is set, no package
// verifies, and a CDM is only taken from an installation on disk.
constexpr uint8_t kWidevineCdmPublicKeyHash[32] = {0xe8, 0xce, 0xcf, 0x42, 0x06, 0xd0, 0x93, 0x49,
                                                   0x6d, 0xd9, 0x89, 0xe1, 0x41, 0x04, 0x86, 0x4a};

// The startup scan looks for this name under the user data folder, so changing it would leave
// earlier installations unfound.
constexpr char kRelativeInstallDir[] = "WidevineCdm";
constexpr char kComponentName[] = "Widevine Content Decryption Module";
// Agrees with the "Linux" and "x64" that BuildUpdateRequest sends.
constexpr char kPlatformFolder[] = "_platform_specific/linux_x64";
constexpr char kLibraryName[] = "libwidevinecdm.so";

// The manifest holds a comma-separated list in one string, and a single accepted number is enough:
// "9, 10" passes for {10}. A missing key fails, while a piece that is no number is merely passed
// over.
bool CheckForCompatibleVersion(const base::Value& manifest, std::string_view key,
                               std::initializer_list<int> accepted) {
  const auto versions = base::Find<std::string>(manifest, key);
  if (!versions) return false;
  for (const std::string& piece : base::Split(*versions, ",")) {
    const auto number = base::ParseInteger<int>(base::TrimWhitespace(piece));
    if (number && std::ranges::find(accepted, *number) != accepted.end()) return true;
  }
  return false;
}

// The engine has no plug-ins, so the CDM goes to it directly, without an adapter.
void RegisterWidevineCdm(const std::string& version, const fs::path& folder,
                         const base::Value& manifest) {
  // Codecs are optional: a manifest without them still gets its CDM registered.
  const std::string codecs = base::Find<std::string>(manifest, "x-cdm-codecs").value_or("");
  LOG(INFO) << "Register Widevine CDM with Halvek";
  content::CdmRegistry::RegisterCdm({.type = "Widevine",
                                     .version = version,
                                     .path = GetCdmPlatformDirectory(folder) / kLibraryName,
                                     .codecs = base::SplitList(codecs, ",")});
  if (!content::CdmRegistry::TakesEffectNow())
    LOG(INFO) << "The Widevine CDM " << version << " is used from the next start on";
}

// Holds nothing but the callback, so the startup scan can make its own instance and apply the same
// checks as the service.
class WidevineCdmComponentInstallerTraits : public InstallerTraits {
 public:
  explicit WidevineCdmComponentInstallerTraits(std::function<void(const fs::path&)> ready)
      : ready_(std::move(ready)) {}

  std::string GetHash() const override {
    // The hash is binary, so its length is given; as a plain C string it would end at the first
    // zero byte.
    return {reinterpret_cast<const char*>(kWidevineCdmPublicKeyHash),
            sizeof kWidevineCdmPublicKeyHash};
  }
  fs::path GetRelativeInstallDir() const override { return kRelativeInstallDir; }
  std::string GetName() const override { return kComponentName; }

  bool VerifyInstallation(const base::Value& manifest, const fs::path& folder) const override {
    // A good manifest is not enough: a folder without the library for this platform is turned
    // down.
    return IsCompatibleCdmManifest(manifest) &&
           base::PathExists(GetCdmPlatformDirectory(folder) / kLibraryName);
  }

  void ComponentReady(const std::string& version, const fs::path& folder,
                      base::Value manifest) override {
    // Checked here again, so that the method does not depend on VerifyInstallation having run. An
    // incompatible CDM reaches neither the registry nor the callback.
    if (!IsCompatibleCdmManifest(manifest)) {
      LOG(INFO) << "Installed Widevine CDM component is incompatible.";
      return;
    }
    RegisterWidevineCdm(version, folder, manifest);
    // Runs after the registration, so the callback can count on the registry having been told.
    ready_(folder);
  }

 private:
  const std::function<void(const fs::path&)> ready_;
};

}  // namespace

const char kWidevineCdmComponentId[] = "oimompecagnajdejgnnjijobebaeigek";

bool IsCompatibleCdmManifest(const base::Value& manifest) {
  // All three keys must agree. For the host either number will do, so a list of "9,10" passes by
  // its 10.
  return CheckForCompatibleVersion(manifest, "x-cdm-module-versions", {4}) &&
         CheckForCompatibleVersion(manifest, "x-cdm-interface-versions", {10}) &&
         CheckForCompatibleVersion(manifest, "x-cdm-host-versions", {10, 11});
}

fs::path GetCdmPlatformDirectory(const fs::path& folder) { return folder / kPlatformFolder; }

// The service takes over the traits, and `ready` lives inside them, so whatever it captures must
// last as long as they do.
void RegisterWidevineCdmComponent(ComponentUpdateService& service, std::function<void()> registered,
                                  std::function<void(const fs::path&)> ready) {
  service.RegisterComponent(std::make_unique<WidevineCdmComponentInstallerTraits>(std::move(ready)),
                            std::move(registered));
}

void RegisterInstalledWidevineCdm(const fs::path& user_data) {
  WidevineCdmComponentInstallerTraits traits([](const fs::path&) {});
  std::optional<std::pair<Version, fs::path>> newest;
  std::error_code error;
  // With an error code, a missing folder gives an end iterator instead of an exception, so a first
  // run simply finds nothing to register.
  for (const fs::directory_entry& entry :
       fs::directory_iterator(user_data / kRelativeInstallDir, error)) {
    // The folder's name is the version that gets registered; the manifest is not asked for one.
    const auto version = Version::Parse(entry.path().filename().string());
    // These tests come before the manifest is read, so unsuitable folders cost little. Versions
    // compare by number: 4.10.0 beats 4.9.0, though as text it would sort lower.
    if (!version || entry.is_symlink(error) || (newest && *version <= newest->first)) continue;
    const auto text = base::ReadFile(entry.path() / "manifest.json", 1 << 20).contents;
    const auto manifest = text ? base::ParseJson(*text) : std::nullopt;
    // The choice moves on only after the folder verifies, so a newer but incompatible or
    // incomplete one leaves an older usable one in place.
    if (manifest && traits.VerifyInstallation(*manifest, entry.path()))
      newest.emplace(*version, entry.path());
  }
  if (!newest) return;
  const auto text = base::ReadFile(newest->second / "manifest.json", 1 << 20).contents;
  traits.ComponentReady(newest->first.ToString(), newest->second, *base::ParseJson(*text));
}

}  // namespace component_updater
