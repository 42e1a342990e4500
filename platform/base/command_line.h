#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Switches ("--name" or "--name=value") and plain arguments. A repeated switch keeps its last
// value, and "--" ends the switches.
class CommandLine {
 public:
  using Switches = std::map<std::string, std::string, std::less<>>;

  CommandLine() = default;
  // `argv` starts with the program.
  explicit CommandLine(std::span<const std::string> argv);

  // This process's command line, with what the application has appended. UI thread only.
  static CommandLine& ForCurrentProcess();

  bool HasSwitch(std::string_view name) const;
  // Empty when the switch is absent.
  std::string GetSwitchValue(std::string_view name) const;

  // Dashes in front of `name` are dropped, and "name=value" is split.
  void AppendSwitch(std::string_view name, std::string_view value = {});
  void AppendArgument(std::string argument);

  const Switches& switches() const { return switches_; }
  const std::vector<std::string>& arguments() const { return arguments_; }

 private:
  Switches switches_;
  std::vector<std::string> arguments_;
};

}  // namespace base
