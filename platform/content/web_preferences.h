#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace content {

// The settings of one page, by default those of the engine's own browser rather than of its
// toolkit. What is left empty stays as the engine has it.
struct WebPreferences {
  bool javascript_enabled = true;
  bool images_enabled = true;
  bool dom_paste_enabled = false;
  bool javascript_can_access_clipboard = false;
  bool webgl_enabled = true;
  bool allow_file_access_from_file_urls = false;
  bool allow_universal_access_from_file_urls = false;
  bool allow_running_insecure_content = false;
  bool hyperlink_auditing_enabled = true;

  std::optional<std::string> standard_font_family;
  std::optional<std::string> serif_font_family;
  std::optional<std::string> sans_serif_font_family;
  std::optional<std::string> fixed_font_family;
  std::optional<int> default_font_size;
  std::optional<int> default_fixed_font_size;
  std::optional<int> minimum_font_size;
  std::optional<std::string> default_encoding;

  std::optional<uint32_t> background_color;  // 0xAARRGGBB.
  std::optional<double> zoom_factor;
};

}  // namespace content
