#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// Nothing for damaged input, and for input that swells beyond what a page could be given.
std::optional<std::string> Gunzip(std::string_view compressed);

}  // namespace net
