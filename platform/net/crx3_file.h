#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// A package in the CRX3 format: a signed header, then a zip archive.
struct Crx3File {
  std::string_view archive;  // Within the bytes that were given.
  std::string error;         // Why it was refused; empty when it verified.
};

// Checks that every proof of the package's header is a valid signature of it, that one of them
// is made with the key whose SHA-256 is `key_hash` (32 bytes), and that the package names that
// key's id. Only then is the archive given.
Crx3File VerifyCrx3File(std::string_view bytes, std::string_view key_hash);

}  // namespace net
