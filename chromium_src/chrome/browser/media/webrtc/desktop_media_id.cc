#include "chromium_src/chrome/browser/media/webrtc/desktop_media_id.h"

#include <charconv>

namespace content {
namespace {

constexpr std::string_view kScreen = "screen";
constexpr std::string_view kWindow = "window";

// Reads a decimal number up to `end` (or the text's end) and steps past it.
bool ReadNumber(std::string_view& text, char end, int64_t& number) {
  const size_t length = end ? text.find(end) : text.size();
  if (length == std::string_view::npos) return false;
  const char* const last = text.data() + length;
  const auto [stop, error] = std::from_chars(text.data(), last, number);
  if (error != std::errc() || stop != last || length == 0) return false;
  text.remove_prefix(end ? length + 1 : length);
  return true;
}

}  // namespace

DesktopMediaID DesktopMediaID::Parse(std::string_view text) {
  DesktopMediaID media;
  if (text.starts_with(kScreen)) {
    media.type = Type::kScreen;
    text.remove_prefix(kScreen.size());
  } else if (text.starts_with(kWindow)) {
    media.type = Type::kWindow;
    text.remove_prefix(kWindow.size());
  } else {
    return {};
  }
  if (!text.starts_with(':')) return {};
  text.remove_prefix(1);
  if (!ReadNumber(text, ':', media.id) || !ReadNumber(text, '\0', media.aura_id)) return {};
  return media;
}

std::string DesktopMediaID::ToString() const {
  std::string text;
  switch (type) {
    case Type::kScreen:
      text = kScreen;
      break;
    case Type::kWindow:
      text = kWindow;
      break;
    case Type::kNone:
    case Type::kWebContents:
      return "";
  }
  return text + ":" + std::to_string(id) + ":" + std::to_string(aura_id);
}

}  // namespace content
