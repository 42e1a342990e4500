#pragma once

#include <cstdint>
#include <string>

namespace halvek {

// A cookie of another browser's profile, in clear text.
struct ImportedCookie {
  std::string domain;  // As the source stores it.
  std::string name;
  std::string value;
  // "*" and the domain for a cookie of a domain, else the host.
  std::string host;
  std::string path;
  // Seconds since 1970-01-01 UTC; 0 for one without expiry.
  int64_t expiry = 0;
  bool secure = false;
  bool httponly = false;
};

}  // namespace halvek
