#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/base/gurl.h"
#include "platform/net/auth.h"
#include "platform/net/x509_certificate.h"

namespace net {

struct ConnectionSettings;

struct ServerCertificate {
  std::optional<X509Certificate> certificate;
  // Why there is none.
  int net_error = 0;
  std::optional<AuthChallengeInfo> proxy_challenge;
};

// Starts a TLS handshake with the server of `url` to see its certificate, trusted or not, and sends
// nothing else. `done` runs from a later task, provided that the result is still held.
[[nodiscard]] std::shared_ptr<void> FetchServerCertificate(
    ConnectionSettings& settings, const GURL& url, std::function<void(ServerCertificate)> done);

}  // namespace net
