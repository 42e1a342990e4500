#include "platform/net/crx3_file.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/base/crypto.h"

namespace net {
namespace {

constexpr std::string_view kMagic = "Cr24";
constexpr uint32_t kVersion = 3;
constexpr uint32_t kMaxHeaderSize = 256 * 1024;
constexpr std::string_view kSignatureContext("CRX3 SignedData\0", 16);
constexpr size_t kIdSize = 16;

// The fields of the header's protocol buffers.
constexpr uint64_t kRsaProofField = 2;
constexpr uint64_t kEcdsaProofField = 3;
constexpr uint64_t kSignedDataField = 10000;
constexpr uint64_t kPublicKeyField = 1;
constexpr uint64_t kSignatureField = 2;
constexpr uint64_t kCrxIdField = 1;

struct Proof {
  std::string_view public_key;
  std::string_view signature;
  int type;  // EVP_PKEY_RSA or EVP_PKEY_EC.
};

// Reads the length-delimited fields of one message; other wire types are skipped.
class ProtoReader {
 public:
  explicit ProtoReader(std::string_view bytes) : bytes_(bytes) {}

  // False at the end or on a malformed field, which `malformed` then tells.
  bool Next(uint64_t& field, std::string_view& value) {
    while (!bytes_.empty()) {
      uint64_t key;
      if (!ReadVarint(key)) return Fail();
      field = key >> 3;
      switch (key & 7) {
        case 0: {
          uint64_t ignored;
          if (!ReadVarint(ignored)) return Fail();
          continue;
        }
        case 1:
          if (!Skip(8)) return Fail();
          continue;
        case 5:
          if (!Skip(4)) return Fail();
          continue;
        case 2: {
          uint64_t size;
          if (!ReadVarint(size) || size > bytes_.size()) return Fail();
          value = bytes_.substr(0, size);
          bytes_.remove_prefix(size);
          return true;
        }
        default:
          return Fail();
      }
    }
    return false;
  }

  bool malformed() const { return malformed_; }

 private:
  bool ReadVarint(uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64 && !bytes_.empty(); shift += 7) {
      const auto byte = static_cast<uint8_t>(bytes_[0]);
      bytes_.remove_prefix(1);
      value |= uint64_t{byte & 0x7fu} << shift;
      if (!(byte & 0x80)) return true;
    }
    return false;
  }
  bool Skip(size_t count) {
    if (bytes_.size() < count) return false;
    bytes_.remove_prefix(count);
    return true;
  }
  bool Fail() {
    malformed_ = true;
    return false;
  }

  std::string_view bytes_;
  bool malformed_ = false;
};

uint32_t ReadLittleEndian32(std::string_view bytes) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[i]);
  return value;
}

bool VerifySignature(const Proof& proof, std::string_view signed_data, std::string_view archive) {
  const auto* key_bytes = reinterpret_cast<const uint8_t*>(proof.public_key.data());
  const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
      d2i_PUBKEY(nullptr, &key_bytes, static_cast<long>(proof.public_key.size())), EVP_PKEY_free);
  if (!key || EVP_PKEY_base_id(key.get()) != proof.type) return false;
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        EVP_MD_CTX_free);
  uint8_t size[4];
  for (int i = 0; i < 4; ++i) size[i] = static_cast<uint8_t>(signed_data.size() >> (8 * i));
  return context &&
         EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
         EVP_DigestVerifyUpdate(context.get(), kSignatureContext.data(),
                                kSignatureContext.size()) == 1 &&
         EVP_DigestVerifyUpdate(context.get(), size, sizeof size) == 1 &&
         EVP_DigestVerifyUpdate(context.get(), signed_data.data(), signed_data.size()) == 1 &&
         EVP_DigestVerifyUpdate(context.get(), archive.data(), archive.size()) == 1 &&
         EVP_DigestVerifyFinal(context.get(),
                               reinterpret_cast<const uint8_t*>(proof.signature.data()),
                               proof.signature.size()) == 1;
}

Crx3File Refuse(std::string error) { return {.archive = {}, .error = std::move(error)}; }

}  // namespace

Crx3File VerifyCrx3File(std::string_view bytes, std::string_view key_hash) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != kMagic) return Refuse("Not a CRX file");
  if (ReadLittleEndian32(bytes.substr(4)) != kVersion) return Refuse("Not a CRX3 file");
  const uint32_t header_size = ReadLittleEndian32(bytes.substr(8));
  if (header_size > kMaxHeaderSize || header_size > bytes.size() - 12)
    return Refuse("The CRX header is too large");
  const std::string_view header = bytes.substr(12, header_size);
  const std::string_view archive = bytes.substr(12 + header_size);

  std::vector<Proof> proofs;
  std::string_view signed_data;
  bool has_signed_data = false;
  ProtoReader reader(header);
  uint64_t field;
  std::string_view value;
  while (reader.Next(field, value)) {
    if (field == kSignedDataField) {
      signed_data = value;
      has_signed_data = true;
      continue;
    }
    if (field != kRsaProofField && field != kEcdsaProofField) continue;
    Proof proof{.type = field == kRsaProofField ? EVP_PKEY_RSA : EVP_PKEY_EC};
    ProtoReader proof_reader(value);
    uint64_t proof_field;
    std::string_view proof_value;
    while (proof_reader.Next(proof_field, proof_value)) {
      if (proof_field == kPublicKeyField) proof.public_key = proof_value;
      if (proof_field == kSignatureField) proof.signature = proof_value;
    }
    if (proof_reader.malformed() || proof.public_key.empty() || proof.signature.empty())
      return Refuse("A proof of the CRX header is malformed");
    if (proofs.size() == 64) return Refuse("The CRX header has too many proofs");
    proofs.push_back(proof);
  }
  if (reader.malformed() || !has_signed_data) return Refuse("The CRX header is malformed");

  std::string_view crx_id;
  ProtoReader signed_reader(signed_data);
  while (signed_reader.Next(field, value))
    if (field == kCrxIdField) crx_id = value;
  if (signed_reader.malformed() || crx_id.size() != kIdSize)
    return Refuse("The CRX header names no id");
  if (key_hash.size() != SHA256_DIGEST_LENGTH || crx_id != key_hash.substr(0, kIdSize))
    return Refuse("The CRX file is another component's");

  bool has_required_key = false;
  for (const Proof& proof : proofs) {
    if (!VerifySignature(proof, signed_data, archive))
      return Refuse("A signature of the CRX file is not valid");
    has_required_key |= proof.type == EVP_PKEY_RSA && base::Sha256(proof.public_key) == key_hash;
  }
  if (!has_required_key) return Refuse("The CRX file is not signed with the component's key");
  return {.archive = archive, .error = {}};
}

}  // namespace net
