#include "platform/net/qt/curl_connection.h"

#include <openssl/ssl.h>

#include <algorithm>

#include "platform/base/strings.h"
#include "platform/net/cert_verifier.h"
#include "platform/net/net_errors.h"

namespace net {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::seconds kHostCacheLifetime = 60s;
constexpr long kProxyAuthenticationRequired = 407;

bool IsWhitelistedForContentSettings(const GURL& url, std::string_view whitelist) {
  return std::ranges::any_of(base::SplitList(whitelist, ","), [&](const std::string& entry) {
    return url.host().ends_with(base::ToLowerAscii(entry.substr(entry.starts_with('*'))));
  });
}

// As the engine does, SOCKS 5 leaves looking names up to the proxy.
long CurlProxyType(ProxyServer::Scheme scheme) {
  using enum ProxyServer::Scheme;
  if (scheme == kSocks4) return CURLPROXY_SOCKS4;
  if (scheme == kSocks5) return CURLPROXY_SOCKS5_HOSTNAME;
  return scheme == kHttps ? CURLPROXY_HTTPS : CURLPROXY_HTTP;
}

void DisableCipherSuites(CurlTransfer& transfer, const std::vector<uint16_t>& disabled) {
  const std::unique_ptr<SSL_CTX, void (*)(SSL_CTX*)> defaults(SSL_CTX_new(TLS_client_method()),
                                                              &SSL_CTX_free);
  const STACK_OF(SSL_CIPHER)* const suites = SSL_CTX_get_ciphers(defaults.get());
  std::vector<std::string> tls13, older;
  for (int i = 0; i < sk_SSL_CIPHER_num(suites); ++i) {
    const SSL_CIPHER* const suite = sk_SSL_CIPHER_value(suites, i);
    if (std::ranges::count(disabled, SSL_CIPHER_get_protocol_id(suite))) continue;
    (SSL_CIPHER_get_kx_nid(suite) == NID_kx_any ? tls13 : older)
        .push_back(SSL_CIPHER_get_name(suite));
  }
  transfer.SetOption(CURLOPT_TLS13_CIPHERS, base::Join(tls13, ":").c_str());
  transfer.SetOption(CURLOPT_SSL_CIPHER_LIST, base::Join(older, ":").c_str());
}

}  // namespace

void CurlConnection::Start(const GURL& url, CurlTransfer::DoneCallback done) {
  const NetworkConditions conditions = settings_.emulated_conditions.value_or(NetworkConditions());
  transfer_.SetOption(CURLOPT_MAX_RECV_SPEED_LARGE, curl_off_t(conditions.download_throughput));
  transfer_.SetOption(CURLOPT_MAX_SEND_SPEED_LARGE, curl_off_t(conditions.upload_throughput));
  transfer_.SetOption(CURLOPT_ACCEPT_ENCODING,
                      settings_.enable_brotli ? "gzip, deflate, br" : "gzip, deflate");
  SetTls(url);
  SetIntegratedAuthentication(url);

  settings_.proxy_service.ResolveProxy(
      url, lifetime_.Guard([this, url, conditions, done](const ProxyList& proxies) {
        if (conditions.offline) return done(ERR_INTERNET_DISCONNECTED);
        if (proxies.empty()) return done(ERR_MANDATORY_PROXY_CONFIGURATION_FAILED);
        latency_timer_.Start(std::chrono::milliseconds(int64_t(conditions.latency_ms)),
                             [=, this] { Connect(url, proxies, done); });
      }));
}

std::optional<AuthChallengeInfo> CurlConnection::GetTunnelChallenge() const {
  long status = 0;
  curl_easy_getinfo(transfer_.handle(), CURLINFO_HTTP_CONNECTCODE, &status);
  curl_header* header = nullptr;
  if (status != kProxyAuthenticationRequired ||
      curl_easy_header(transfer_.handle(), "Proxy-Authenticate", 0, CURLH_CONNECT, -1, &header))
    return std::nullopt;
  AuthChallengeInfo challenge = ParseAuthChallenge(header->value, /*is_proxy=*/true);
  challenge.host = proxy_.host;
  challenge.port = proxy_.port;
  return challenge;
}

void CurlConnection::Connect(const GURL& url, ProxyList proxies, CurlTransfer::DoneCallback done) {
  proxy_ = proxies.front();
  proxies.erase(proxies.begin());
  SetRoute(url);
  transfer_.Start([=, this](int result) {
    // These come before anything is sent.
    const bool is_unreachable = result == ERR_CONNECTION_REFUSED ||
                                result == ERR_ADDRESS_UNREACHABLE ||
                                result == ERR_PROXY_CONNECTION_FAILED;
    if (!is_unreachable || proxy_.is_direct()) return done(result);
    proxies.empty() ? done(ERR_PROXY_CONNECTION_FAILED) : Connect(url, proxies, done);
  });
}

void CurlConnection::SetRoute(const GURL& url) {
  const HostPortPair server{url.host(), url.EffectiveIntPort()};
  HostPortPair endpoint = settings_.host_rules.Rewrite(server);
  if (proxy_.is_direct()) endpoint = settings_.host_resolver_rules.Rewrite(endpoint);
  std::vector<std::string> detour;
  if (endpoint != server) detour = {"::" + endpoint.ToString()};
  transfer_.SetList(CURLOPT_CONNECT_TO, detour);

  // libcurl's host cache cannot be emptied, but a transfer can say how old an entry may be.
  const auto since_cleared = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::steady_clock::now() - settings_.host_cache_cleared_at);
  transfer_.SetOption(CURLOPT_DNS_CACHE_TIMEOUT,
                      long{std::min(since_cleared, kHostCacheLifetime).count()});

  // The empty texts keep libcurl from going by the environment.
  const HostPortPair proxy = settings_.host_resolver_rules.Rewrite({proxy_.host, proxy_.port});
  transfer_.SetOption(CURLOPT_NOPROXY, "");
  transfer_.SetOption(CURLOPT_PROXY, proxy_.is_direct() ? "" : proxy.ToString().c_str());
  transfer_.SetOption(CURLOPT_PROXYTYPE, CurlProxyType(proxy_.scheme));

  const auto login = settings_.proxy_credentials.find({proxy_.host, proxy_.port});
  const bool has_login = login != settings_.proxy_credentials.end();
  // What was given to one proxy must not be left over for the next.
  transfer_.SetOption(CURLOPT_PROXYUSERNAME, has_login ? login->second.username.c_str() : nullptr);
  transfer_.SetOption(CURLOPT_PROXYPASSWORD, has_login ? login->second.password.c_str() : nullptr);
  // A tunnel's challenges stay out of the response, so the proxy can be asked for its scheme.
  if (has_login && url.SchemeIsCryptographic())
    transfer_.SetOption(CURLOPT_PROXYAUTH, CURLAUTH_ANY);
}

void CurlConnection::SetTls(const GURL& url) {
  if (!settings_.ssl_config.disabled_cipher_suites.empty())
    DisableCipherSuites(transfer_, settings_.ssl_config.disabled_cipher_suites);

  const X509Certificate* const accepted =
      settings_.cert_verifier ? settings_.cert_verifier->GetAccepted(url) : nullptr;
  if (accepted) {
    const std::string pin = "sha256//" + accepted->PublicKeyFingerprint();
    transfer_.SetOption(CURLOPT_PINNEDPUBLICKEY, pin.c_str());
  }
  if (accepted || settings_.ignore_certificate_errors) {
    transfer_.SetOption(CURLOPT_SSL_VERIFYPEER, 0L);
    transfer_.SetOption(CURLOPT_SSL_VERIFYHOST, 0L);
  }
}

void CurlConnection::SetIntegratedAuthentication(const GURL& url) {
  if (!IsWhitelistedForContentSettings(url, settings_.auth_server_whitelist)) return;
  transfer_.SetOption(CURLOPT_HTTPAUTH, CURLAUTH_NEGOTIATE);
  transfer_.SetOption(CURLOPT_USERPWD, ":");
  if (IsWhitelistedForContentSettings(url, settings_.auth_delegate_whitelist))
    transfer_.SetOption(CURLOPT_GSSAPI_DELEGATION, long{CURLGSSAPI_DELEGATION_FLAG});
}

}  // namespace net
