#include "halvek/browser/component_updater/configurator.h"

#include <algorithm>

#include "platform/base/command_line.h"
#include "platform/base/strings.h"

namespace component_updater {

namespace {

std::vector<std::string> Options(const base::CommandLine& command_line) {
  return base::SplitList(command_line.GetSwitchValue("component-updater"), ",");
}

}  // namespace

std::string GetUpdateUrl(const base::CommandLine& command_line) {
  constexpr std::string_view kUrlSource = "url-source=";
  for (const std::string& option : Options(command_line)) {
    if (option.starts_with(kUrlSource)) return option.substr(kUrlSource.size());
  }
  return "";
}

UpdateDelays GetUpdateDelays(const base::CommandLine& command_line) {
  using namespace std::chrono_literals;
  if (std::ranges::count(Options(command_line), "fast-update")) return {1s, 1min};
  return {6min, 5h};
}

}  // namespace component_updater
