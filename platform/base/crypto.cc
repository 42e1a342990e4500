#include "platform/base/crypto.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>

namespace base {
namespace {

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                           size_t length) {
  std::string key(length, '\0');
  PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), Bytes(salt),
                         static_cast<int>(salt.size()), iterations, static_cast<int>(length),
                         reinterpret_cast<unsigned char*>(key.data()));
  return key;
}

std::optional<std::string> Aes128CbcDecrypt(std::string_view key, std::string_view iv,
                                            std::string_view cipher_text) {
  constexpr size_t kBlock = 16;
  if (key.size() != kBlock || iv.size() != kBlock || cipher_text.empty() ||
      cipher_text.size() % kBlock != 0) {
    return std::nullopt;
  }
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
      EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  std::string plain_text(cipher_text.size() + kBlock, '\0');
  int length = 0, final_length = 0;
  auto* out = reinterpret_cast<unsigned char*>(plain_text.data());
  if (!context ||
      EVP_DecryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, Bytes(key), Bytes(iv)) != 1 ||
      EVP_DecryptUpdate(context.get(), out, &length, Bytes(cipher_text),
                        static_cast<int>(cipher_text.size())) != 1 ||
      EVP_DecryptFinal_ex(context.get(), out + length, &final_length) != 1) {
    // What OpenSSL queued would be taken for the failure of whoever asks it next on this thread.
    ERR_clear_error();
    return std::nullopt;
  }
  plain_text.resize(length + final_length);
  return plain_text;
}

std::string Sha256(std::string_view bytes) {
  std::string digest(SHA256_DIGEST_LENGTH, '\0');
  SHA256(Bytes(bytes), bytes.size(), reinterpret_cast<unsigned char*>(digest.data()));
  return digest;
}

}  // namespace base
