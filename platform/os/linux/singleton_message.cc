#include "platform/os/linux/singleton_message.h"

namespace os {

std::string SingletonMessage::Encode() const {
  std::string message = working_folder.native() + '\0';
  for (const std::string& argument : argv) message += argument + '\0';
  return message;
}

std::optional<SingletonMessage> SingletonMessage::Decode(std::string_view bytes) {
  if (bytes.size() > kMaxSize) return std::nullopt;
  std::optional<std::vector<std::string>> strings = SplitAtNuls(bytes, kMaxArguments + 1);
  if (!strings || strings->size() < 2) return std::nullopt;
  SingletonMessage message{.working_folder = strings->front()};
  strings->erase(strings->begin());
  message.argv = std::move(*strings);
  return message;
}

std::optional<std::vector<std::string>> SplitAtNuls(std::string_view bytes, size_t max_count) {
  if (bytes.empty() || bytes.back() != '\0') return std::nullopt;
  std::vector<std::string> strings;
  for (size_t start = 0; start < bytes.size();) {
    if (strings.size() == max_count) return std::nullopt;
    const size_t end = bytes.find('\0', start);
    strings.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return strings;
}

}  // namespace os
