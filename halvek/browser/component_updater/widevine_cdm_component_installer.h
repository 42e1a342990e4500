#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "halvek/browser/component_updater/installer_traits.h"

namespace component_updater {

class ComponentUpdateService;

// The id of the Widevine content decryption module's component.
extern const char kWidevineCdmComponentId[];

// Whether the manifest names CDM versions that this engine speaks: module 4, interface 10, and
// host 10 or 11.
bool IsCompatibleCdmManifest(const base::Value& manifest);

// Where the CDM installed in `folder` keeps its library.
std::filesystem::path GetCdmPlatformDirectory(const std::filesystem::path& folder);

// Registers the Widevine CDM's component with `service`. Each ready version goes to the engine.
void RegisterWidevineCdmComponent(ComponentUpdateService& service, std::function<void()> registered,
                                  std::function<void(const std::filesystem::path&)> ready);

// Before the engine starts: hands it the newest compatible CDM that an earlier run installed.
void RegisterInstalledWidevineCdm(const std::filesystem::path& user_data);

}  // namespace component_updater
