#pragma once

#include "ostrel/common/vexbind_converters/answer_converter.h"
#include "platform/net/cert_verifier.h"

namespace ostrel {

// Lets a script decide which server certificates are trusted.
class OstrelCertVerifier : public net::CertVerifier {
 public:
  using VerifyProc = std::function<void(const std::string& host, const net::X509Certificate&,
                                        Answer<bool> accept)>;

  using CertVerifier::CertVerifier;

  // Null goes back to the usual verification.
  void SetVerifyProc(VerifyProc proc);
};

}  // namespace ostrel
