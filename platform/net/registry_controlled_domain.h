#pragma once

#include <string>
#include <string_view>

namespace net {

// The part of a host that one owner registered, by the public suffix list: "a.co.uk" for
// "x.a.co.uk". Empty for a public suffix itself, an IP address or an empty host.
std::string GetDomainAndRegistry(std::string_view host);

}  // namespace net
