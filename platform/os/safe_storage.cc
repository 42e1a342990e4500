#include "platform/os/safe_storage.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace os {
namespace {

// Sealed bytes: this tag, a nonce, the cipher text, and GCM's authentication tag.
constexpr std::string_view kVersionTag = "g10";
constexpr size_t kNonceSize = 12;
constexpr size_t kAuthTagSize = 16;

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }
const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string SafeStorage::Encrypt(std::string_view plain_text) const {
  std::string nonce(kNonceSize, '\0');
  if (RAND_bytes(Bytes(nonce), kNonceSize) != 1) std::abort();

  CipherContext context(EVP_CIPHER_CTX_new());
  std::string cipher_text(plain_text.size(), '\0');
  int length = 0;
  if (!context ||
      EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, Bytes(key_), Bytes(nonce)) !=
          1 ||
      EVP_EncryptUpdate(context.get(), Bytes(cipher_text), &length, Bytes(plain_text),
                        static_cast<int>(plain_text.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), nullptr, &length) != 1) {
    std::abort();  // Only a broken OpenSSL fails here, and nothing may then be stored in clear.
  }
  std::string tag(kAuthTagSize, '\0');
  EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kAuthTagSize, Bytes(tag));
  return std::string(kVersionTag) + nonce + cipher_text + tag;
}

std::optional<std::string> SafeStorage::Decrypt(std::string_view sealed) const {
  if (!sealed.starts_with(kVersionTag) ||
      sealed.size() < kVersionTag.size() + kNonceSize + kAuthTagSize) {
    return std::nullopt;
  }
  sealed.remove_prefix(kVersionTag.size());
  const std::string_view nonce = sealed.substr(0, kNonceSize);
  const std::string_view cipher_text =
      sealed.substr(kNonceSize, sealed.size() - kNonceSize - kAuthTagSize);
  std::string tag(sealed.substr(sealed.size() - kAuthTagSize));

  CipherContext context(EVP_CIPHER_CTX_new());
  std::string plain_text(cipher_text.size(), '\0');
  int length = 0;
  if (!context ||
      EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, Bytes(key_), Bytes(nonce)) !=
          1 ||
      EVP_DecryptUpdate(context.get(), Bytes(plain_text), &length, Bytes(cipher_text),
                        static_cast<int>(cipher_text.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kAuthTagSize, Bytes(tag)) != 1 ||
      EVP_DecryptFinal_ex(context.get(), nullptr, &length) != 1) {
    // What OpenSSL queued would be taken for the failure of whoever asks it next on this thread.
    ERR_clear_error();
    return std::nullopt;
  }
  return plain_text;
}

}  // namespace os
