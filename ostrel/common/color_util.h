#pragma once

#include <cstdint>
#include <string_view>

namespace ostrel {

// "#RGB", "#ARGB", "#RRGGBB" or "#AARRGGBB" as 0xAARRGGBB. Anything else is opaque white.
uint32_t ParseHexColor(std::string_view text);

}  // namespace ostrel
