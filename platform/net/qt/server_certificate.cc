#include "platform/net/server_certificate.h"

#include <openssl/ssl.h>

#include "platform/net/net_errors.h"
#include "platform/net/qt/curl_connection.h"

namespace net {
namespace {

constexpr long kTimeoutSeconds = 30;

class Handshake {
 public:
  Handshake(ConnectionSettings& settings, const GURL& url,
            std::function<void(ServerCertificate)> done)
      : connection_(settings, transfer_), done_(std::move(done)) {
    const GURL server("https://" + url.host() + ':' + std::to_string(url.EffectiveIntPort()));
    transfer_.SetOption(CURLOPT_URL, server.spec().c_str());
    transfer_.SetOption(CURLOPT_CONNECT_ONLY, 1L);
    transfer_.SetOption(CURLOPT_FRESH_CONNECT, 1L);
    transfer_.SetOption(CURLOPT_SSL_SESSIONID_CACHE, 0L);
    transfer_.SetOption(CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
    transfer_.SetOption(CURLOPT_SSL_VERIFYPEER, 0L);
    transfer_.SetOption(CURLOPT_SSL_VERIFYHOST, 0L);
    transfer_.SetOption(CURLOPT_SSL_CTX_DATA, this);
    transfer_.SetOption(CURLOPT_SSL_CTX_FUNCTION, &OnTlsStart);
    connection_.Start(server, [this](int result) { Finish(result); });
  }

 private:
  // The certificate is taken as it arrives: a server that wants one from us too would not let the
  // handshake finish.
  static CURLcode OnTlsStart(CURL*, SSL_CTX* tls, Handshake* self) {
    const bool has_secure_proxy = self->connection_.proxy().scheme == ProxyServer::Scheme::kHttps;
    if (!has_secure_proxy || std::exchange(self->has_met_proxy_, true))
      SSL_CTX_set_cert_verify_callback(tls, &OnCertificate, self);
    return CURLE_OK;
  }

  static int OnCertificate(X509_STORE_CTX* chain, void* self) {
    unsigned char* der = nullptr;
    if (const int size = i2d_X509(X509_STORE_CTX_get0_cert(chain), &der); size > 0) {
      static_cast<Handshake*>(self)->outcome_.certificate =
          X509Certificate::FromDer({reinterpret_cast<char*>(der), static_cast<size_t>(size)});
    }
    OPENSSL_free(der);
    return 1;
  }

  void Finish(int result) {
    outcome_.net_error = result == OK ? ERR_CERT_INVALID : result;
    outcome_.proxy_challenge = connection_.GetTunnelChallenge();
    std::exchange(done_, nullptr)(std::move(outcome_));
  }

  CurlTransfer transfer_;
  CurlConnection connection_;
  std::function<void(ServerCertificate)> done_;
  bool has_met_proxy_ = false;
  ServerCertificate outcome_;
};

}  // namespace

std::shared_ptr<void> FetchServerCertificate(ConnectionSettings& settings, const GURL& url,
                                             std::function<void(ServerCertificate)> done) {
  return std::make_shared<Handshake>(settings, url, std::move(done));
}

}  // namespace net
