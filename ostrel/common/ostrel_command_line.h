#pragma once

#include <string>
#include <vector>

namespace ostrel {

// The arguments that the process was started with, the program first.
class OstrelCommandLine {
 public:
  static void Init(int argc, const char* const* argv) { argv_.assign(argv, argv + argc); }
  static const std::vector<std::string>& argv() { return argv_; }

 private:
  static inline std::vector<std::string> argv_;
};

}  // namespace ostrel
