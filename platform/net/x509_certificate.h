#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

struct X509Certificate {
  static std::optional<X509Certificate> FromDer(std::string_view der);
  // The first certificate of `data`: one certificate, several in a row or a PKCS #7 structure,
  // each either binary or PEM.
  static std::optional<X509Certificate> FirstOf(std::string_view data);

  std::string ToPem() const;
  // SHA-256 digests in Base64, of the whole and of the subject's public key.
  std::string Fingerprint() const;
  std::string PublicKeyFingerprint() const;

  bool operator==(const X509Certificate& other) const { return der == other.der; }

  std::string der;
  std::string public_key_der;
  // The common name, or else the organisation, or else its unit.
  std::string issuer_name;
  std::string subject_name;
  std::string serial_number;  // The bytes as they are encoded.
  // Seconds since the Unix epoch.
  int64_t valid_start = 0;
  int64_t valid_expiry = 0;
};

}  // namespace net
