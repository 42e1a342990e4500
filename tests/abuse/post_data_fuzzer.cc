#include "platform/base/logging.h"
#include "platform/content/qt/network/post_data.h"

// The first line is the body's Content-Type, the rest the engine's text of the body.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::string_view input(data, size);
  const size_t line_end = std::min(input.find('\n'), input.size());
  const std::string_view text = input.substr(std::min(line_end + 1, input.size()));
  const std::optional<std::string> bytes =
      content::PostDataToBytes(text, input.substr(0, line_end));
  // Taking text back to bytes never makes more of it.
  CHECK(!bytes || bytes->size() <= text.size());
  return 0;
}
