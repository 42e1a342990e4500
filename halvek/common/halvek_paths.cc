#include "halvek/common/halvek_paths.h"

#include "platform/base/command_line.h"
#include "platform/base/path_service.h"
#include "platform/base/process.h"
#include "platform/base/strings.h"

namespace halvek {
namespace {

std::optional<std::filesystem::path> GetChosenUserDataDirectory() {
  base::CommandLine& command_line = base::CommandLine::ForCurrentProcess();
  const auto variable = base::GetEnvironmentVariable("HALVEK_USER_DATA_DIR");
  if (variable && base::IsValidUtf8(*variable))
    command_line.AppendSwitch("user-data-dir", *variable);

  const std::filesystem::path chosen = command_line.GetSwitchValue("user-data-dir");
  if (chosen.empty()) return std::nullopt;
  return GetRoamingAppDataDirectory().value_or("") / chosen;
}

}  // namespace

std::optional<std::filesystem::path> GetRoamingAppDataDirectory() {
  return base::PathService::Get(base::PathKey::kAppData);
}

std::optional<std::filesystem::path> GetDefaultUserDataDirectory() {
  const auto app_data = GetRoamingAppDataDirectory();
  if (!app_data) return std::nullopt;
  return *app_data / "halvek";
}

std::filesystem::path GetUserDataDir() {
  for (const auto& folder : {GetChosenUserDataDirectory(), GetDefaultUserDataDirectory()}) {
    if (folder && base::PathService::OverrideAndCreate(base::PathKey::kUserData, *folder)) break;
  }
  return base::PathService::Get(base::PathKey::kUserData).value_or("");
}

}  // namespace halvek
