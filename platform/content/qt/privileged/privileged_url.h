#pragma once

#include <string>
#include <string_view>

// The engine keeps "chrome:" to itself, so inside it privileged pages go by an alias that no
// extension can have. Nothing above this folder sees the alias.
namespace content {

inline constexpr std::string_view kPrivilegedOrigin = "chrome://halvek";
inline constexpr std::string_view kPrivilegedAlias = "chrome-extension://halvek";

// Both take a canonical URL or an origin, and leave any other as it is.
std::string ToEngineUrl(std::string_view url);
std::string FromEngineUrl(std::string_view url);

// Whether the engine's `url` belongs to a privileged page.
bool IsPrivilegedAlias(std::string_view url);

}  // namespace content
