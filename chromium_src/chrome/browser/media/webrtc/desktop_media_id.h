#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace content {

// The engine's name for a source of desktop capture.
struct DesktopMediaID {
  enum class Type { kNone = 0, kScreen = 1, kWindow = 2, kWebContents = 3 };

  static constexpr int kNoRenderId = -2;

  // "screen:ID:0" or "window:ID:0", as the engine writes it; empty for other types.
  std::string ToString() const;

  auto operator<=>(const DesktopMediaID&) const = default;

  Type type = Type::kNone;
  int64_t id = 0;
  int64_t aura_id = 0;
  int render_process_id = kNoRenderId;
  int main_render_frame_id = kNoRenderId;
  bool audio_share = false;
};

}  // namespace content
