#include "platform/net/x509_certificate.h"

#include <openssl/err.h>
#include <openssl/pem.h>

#include <ctime>
#include <memory>

#include "platform/base/crypto.h"
#include "platform/base/strings.h"

namespace net {
namespace {

template <typename T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

// Node shares this thread's OpenSSL error queue, and would report our errors as its own.
struct ScopedErrorMark {
  ScopedErrorMark() { ERR_set_mark(); }
  ~ScopedErrorMark() { ERR_pop_to_mark(); }
};

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// Takes over a buffer that OpenSSL filled.
std::string TakeBuffer(unsigned char* buffer, long size) {
  std::string text(reinterpret_cast<char*>(buffer), std::max(size, 0L));
  OPENSSL_free(buffer);
  return text;
}

template <typename T>
std::string Encode(int (*encoder)(const T*, unsigned char**), const T* object) {
  unsigned char* buffer = nullptr;
  const int size = encoder(object, &buffer);
  return TakeBuffer(buffer, size);
}

std::string DisplayName(const X509_NAME* name) {
  for (const int field : {NID_commonName, NID_organizationName, NID_organizationalUnitName}) {
    const int index = X509_NAME_get_index_by_NID(name, field, -1);
    if (index < 0) continue;
    unsigned char* text = nullptr;
    const int size =
        ASN1_STRING_to_UTF8(&text, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
    return TakeBuffer(text, size);
  }
  return {};
}

std::string SerialNumber(const X509* certificate) {
  const std::string element = Encode(i2d_ASN1_INTEGER, X509_get0_serialNumber(certificate));
  const unsigned char* contents = Bytes(element);
  long size = 0;
  int tag, tag_class;
  ASN1_get_object(&contents, &size, &tag, &tag_class, element.size());
  return std::string(reinterpret_cast<const char*>(contents), size);
}

int64_t ToUnixTime(const ASN1_TIME* time) {
  std::tm parts{};
  return ASN1_TIME_to_tm(time, &parts) ? timegm(&parts) : 0;
}

std::string Digest(std::string_view bytes) { return base::Base64Encode(base::Sha256(bytes)); }

X509Certificate Describe(const X509* certificate) {
  return {.der = Encode(i2d_X509, certificate),
          .public_key_der = Encode(i2d_X509_PUBKEY, X509_get_X509_PUBKEY(certificate)),
          .issuer_name = DisplayName(X509_get_issuer_name(certificate)),
          .subject_name = DisplayName(X509_get_subject_name(certificate)),
          .serial_number = SerialNumber(certificate),
          .valid_start = ToUnixTime(X509_get0_notBefore(certificate)),
          .valid_expiry = ToUnixTime(X509_get0_notAfter(certificate))};
}

std::optional<X509Certificate> FirstOfBinary(std::string_view der) {
  if (auto certificate = X509Certificate::FromDer(der)) return certificate;

  const unsigned char* bytes = Bytes(der);
  const Owned<PKCS7> bundle(d2i_PKCS7(nullptr, &bytes, der.size()), PKCS7_free);
  if (!bundle || !PKCS7_type_is_signed(bundle) || !bundle->d.sign) return std::nullopt;
  if (sk_X509_num(bundle->d.sign->cert) < 1) return std::nullopt;
  return Describe(sk_X509_value(bundle->d.sign->cert, 0));
}

}  // namespace

std::optional<X509Certificate> X509Certificate::FromDer(std::string_view der) {
  const ScopedErrorMark mark;
  const unsigned char* bytes = Bytes(der);
  const Owned<X509> certificate(d2i_X509(nullptr, &bytes, der.size()), X509_free);
  if (!certificate) return std::nullopt;
  return Describe(certificate.get());
}

std::optional<X509Certificate> X509Certificate::FirstOf(std::string_view data) {
  const ScopedErrorMark mark;
  const Owned<BIO> input(BIO_new_mem_buf(data.data(), data.size()), BIO_free_all);
  char *label, *headers;
  unsigned char* block;
  long size;
  while (input && PEM_read_bio(input.get(), &label, &headers, &block, &size)) {
    OPENSSL_free(label);
    OPENSSL_free(headers);
    if (auto certificate = FirstOfBinary(TakeBuffer(block, size))) return certificate;
  }
  return FirstOfBinary(data);
}

std::string X509Certificate::ToPem() const {
  constexpr size_t kLineLength = 64;
  const std::string text = base::Base64Encode(der);
  std::string pem = "-----BEGIN CERTIFICATE-----\n";
  for (size_t i = 0; i < text.size(); i += kLineLength) pem += text.substr(i, kLineLength) + '\n';
  return pem + "-----END CERTIFICATE-----\n";
}

std::string X509Certificate::Fingerprint() const { return Digest(der); }

std::string X509Certificate::PublicKeyFingerprint() const { return Digest(public_key_der); }

}  // namespace net
