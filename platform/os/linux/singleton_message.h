#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// What a later instance tells the running one: its working folder, then its command line, each
// string ended by a NUL.
struct SingletonMessage {
  static constexpr size_t kMaxSize = 1 << 20;
  static constexpr size_t kMaxArguments = 4096;

  std::filesystem::path working_folder;
  std::vector<std::string> argv;

  std::string Encode() const;
  // None for anything else, for more than kMaxArguments strings and for an empty command line.
  static std::optional<SingletonMessage> Decode(std::string_view bytes);
};

// Strings that each end with a NUL, at most `max_count` of them; none when `bytes` holds anything
// else.
std::optional<std::vector<std::string>> SplitAtNuls(std::string_view bytes, size_t max_count);

}  // namespace os
