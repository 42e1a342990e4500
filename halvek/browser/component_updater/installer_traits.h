#pragma once

#include <filesystem>
#include <string>

#include "platform/base/values.h"

namespace component_updater {

// What one kind of component decides for the update service: its key, its folder, what makes an
// installation good, and what happens once one is ready.
class InstallerTraits {
 public:
  virtual ~InstallerTraits() = default;

  // The SHA-256 of the key that signs the component's packages (32 bytes).
  virtual std::string GetHash() const = 0;
  // Below the user data folder; each version lies in a folder of its own within it.
  virtual std::filesystem::path GetRelativeInstallDir() const = 0;
  virtual std::string GetName() const = 0;

  // May run on any thread, and may write into the folder.
  virtual bool VerifyInstallation(const base::Value& manifest,
                                  const std::filesystem::path& folder) const = 0;
  // On the UI thread, at registration when a good version is installed, and after each update.
  virtual void ComponentReady(const std::string& version, const std::filesystem::path& folder,
                              base::Value manifest) = 0;
};

// The id of the component whose key has this SHA-256: its first 16 bytes, each half-byte written
// as a letter from "a" to "p".
std::string ComponentIdFromHash(std::string_view hash);

}  // namespace component_updater
