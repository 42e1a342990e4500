/*
 * Brings each accepted colour notation to eight hex digits, then parses them as one number.
 */
#include "ostrel/common/color_util.h"

#include <string>

#include "platform/base/strings.h"

namespace ostrel {

uint32_t ParseHexColor(std::string_view text) {
  constexpr uint32_t kWhite = 0xFFFFFFFF;
  if (!text.starts_with('#')) return kWhite;
  text.remove_prefix(1);

  const bool is_short = text.size() <= 4;
  std::string digits;
  // Doubles each short digit: "#8F0" becomes "88FF00", then "FF88FF00" with opaque alpha.
  for (const char digit : text) digits.append(is_short ? 2 : 1, digit);
  if (digits.size() == 6) digits.insert(0, "FF");
  if (digits.size() != 8) return kWhite;
  return base::ParseInteger<uint32_t>(digits, 16).value_or(kWhite);
}

}  // namespace ostrel
