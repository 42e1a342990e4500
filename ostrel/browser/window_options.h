#pragma once

#include <optional>
#include <string>

#include "platform/ui/window.h"

namespace ostrel {

// How a window starts out.
struct WindowOptions {
  // Unless both are given the window is centred.
  std::optional<int> x;
  std::optional<int> y;
  int width = 800;
  int height = 600;
  std::optional<int> min_width;
  std::optional<int> min_height;
  std::optional<int> max_width;
  std::optional<int> max_height;
  bool use_content_size = false;  // The sizes above are the page's, not the window's.
  bool enable_larger_than_screen = false;

  bool frame = true;
  bool thick_frame = true;
  bool auto_hide_menu_bar = false;
  std::string type;
  std::optional<std::string> title;
  std::string background_color = "#FFFF";

  ui::WindowStyle style;
  bool fullscreenable = true;

  bool show = true;
  bool modal = false;
  bool fullscreen = false;
  bool kiosk = false;
  bool always_on_top = false;
  bool skip_taskbar = false;
};

}  // namespace ostrel
