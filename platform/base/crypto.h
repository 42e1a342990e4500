#pragma once

#include <optional>
#include <string>
#include <string_view>

// The few primitives that reading other programs' sealed data takes.
namespace base {

std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                           size_t length);
// With PKCS #7 padding. Nothing for a wrong key, a wrong length or bad padding.
std::optional<std::string> Aes128CbcDecrypt(std::string_view key, std::string_view iv,
                                            std::string_view cipher_text);
std::string Sha256(std::string_view bytes);

}  // namespace base
