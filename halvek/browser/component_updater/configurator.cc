#include "halvek/browser/component_updater/configurator.h"

#include "platform/base/command_line.h"
#include "platform/base/strings.h"

namespace component_updater {

std::string GetUpdateUrl(const base::CommandLine& command_line) {
  constexpr std::string_view kUrlSource = "url-source=";
  for (const std::string& option :
       base::SplitList(command_line.GetSwitchValue("component-updater"), ",")) {
    if (option.starts_with(kUrlSource)) return option.substr(kUrlSource.size());
  }
  return "";
}

}  // namespace component_updater
