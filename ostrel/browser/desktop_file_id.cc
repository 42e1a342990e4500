#include "ostrel/browser/desktop_file_id.h"

namespace ostrel {
namespace {

bool IsKept(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '-';
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

}  // namespace

std::string MakeDesktopFileId(std::string_view app_user_model_id) {
  std::string id;
  for (const char c : app_user_model_id) {
    if (id.size() == kMaxDesktopFileIdSize) break;
    if (IsKept(c)) {
      id += c;
    } else if (!IsContinuationByte(c)) {
      id += '_';  // One for each character, however many bytes it takes.
    }
  }
  if (id.empty()) return "_";
  if (id.front() == '.' || id.front() == '-') id.front() = '_';
  return id;
}

}  // namespace ostrel
