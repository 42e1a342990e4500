/*
 * Joins the type, id and aura_id with colons, so window 42 with an aura_id of 0 becomes
 * "window:42:0".
 */
#include "chromium_src/chrome/browser/media/webrtc/desktop_media_id.h"

namespace content {

std::string DesktopMediaID::ToString() const {
  std::string text;
  switch (type) {
    case Type::kScreen:
      text = "screen";
      break;
    case Type::kWindow:
      text = "window";
      break;
    case Type::kNone:
    case Type::kWebContents:
      return "";
  }
  return text + ":" + std::to_string(id) + ":" + std::to_string(aura_id);
}

}  // namespace content
