#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/gurl.h"
#include "platform/net/resource_type.h"
#include "platform/net/x509_certificate.h"

namespace content {

class WebContents;

struct CertificateError {
  GURL url;
  int net_error = 0;
  net::X509Certificate certificate;
  net::ResourceType resource_type = net::ResourceType::kOther;
  // If not, the request has failed whatever the answer.
  bool overridable = false;
  // The host has forbidden going on despite errors.
  bool strict_enforcement = false;
};

enum class CertificateRequestResult { kContinue, kCancel, kDeny };

// What the engine asks about certificates. An answer may be given at any time; only the first
// counts, and only while the request waits.
class CertificateDelegate {
 public:
  using ErrorCallback = std::function<void(CertificateRequestResult)>;
  using SelectionCallback = std::function<void(const net::X509Certificate&)>;

  // `page` may be null.
  virtual void AllowCertificateError(WebContents* page, const CertificateError& error,
                                     ErrorCallback done) = 0;

  // `server` is "host:port". The answer has to be one of `candidates`, or none is sent.
  virtual void SelectClientCertificate(WebContents* page, const std::string& server,
                                       const std::vector<net::X509Certificate>& candidates,
                                       SelectionCallback done) = 0;

 protected:
  ~CertificateDelegate() = default;
};

}  // namespace content
