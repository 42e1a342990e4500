#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// The host of a URL in its one spelling: a lower-case ASCII name, a dotted IPv4 address or a
// bracketed IPv6 address. Nothing for an invalid host.
std::optional<std::string> CanonicalizeHost(std::string_view host);

bool IsIPAddressHost(std::string_view canonical_host);

}  // namespace base
