#include "platform/base/command_line.h"

#include <algorithm>

namespace base {

CommandLine::CommandLine(std::span<const std::string> argv) {
  bool switches_ended = false;
  for (const std::string& argument : argv.subspan(argv.empty() ? 0 : 1)) {
    if (switches_ended || !argument.starts_with('-') || argument == "-")
      AppendArgument(argument);
    else if (argument == "--")
      switches_ended = true;
    else
      AppendSwitch(argument);
  }
}

CommandLine& CommandLine::ForCurrentProcess() {
  static CommandLine command_line;
  return command_line;
}

bool CommandLine::HasSwitch(std::string_view name) const { return switches_.contains(name); }

std::string CommandLine::GetSwitchValue(std::string_view name) const {
  const auto found = switches_.find(name);
  return found == switches_.end() ? std::string() : found->second;
}

void CommandLine::AppendSwitch(std::string_view name, std::string_view value) {
  name.remove_prefix(std::min(name.find_first_not_of('-'), name.size()));
  if (const size_t equals = name.find('='); equals != name.npos && value.empty()) {
    value = name.substr(equals + 1);
    name = name.substr(0, equals);
  }
  if (!name.empty()) switches_[std::string(name)] = value;
}

void CommandLine::AppendArgument(std::string argument) {
  arguments_.push_back(std::move(argument));
}

}  // namespace base
