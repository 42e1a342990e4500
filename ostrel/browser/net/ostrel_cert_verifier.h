#pragma once

#include "platform/net/cert_verifier.h"

namespace ostrel {

// Lets a script decide which server certificates are trusted.
class OstrelCertVerifier : public net::CertVerifier {
 public:
  using VerifyProc = std::function<void(const std::string& host, const net::X509Certificate&,
                                        std::function<void(bool accepted)>)>;

  using CertVerifier::CertVerifier;

  // Null goes back to the usual verification.
  void SetVerifyProc(VerifyProc proc);
};

}  // namespace ostrel
