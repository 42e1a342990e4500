#pragma once

#include <optional>
#include <string>
#include <string_view>

// International domain names, by UTS #46 with the options that the engine uses.
namespace base {

std::optional<std::string> HostToAscii(std::string_view host);

// Turns the "xn--" labels back into Unicode, except those that could pass for another name.
std::string HostForDisplay(std::string_view host);

}  // namespace base
