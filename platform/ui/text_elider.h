#pragma once

#include <string>

namespace gfx {

// Shortens `text` at its start to `width` pixels in the default font.
std::string ElideHead(const std::string& text, int width);

}  // namespace gfx
