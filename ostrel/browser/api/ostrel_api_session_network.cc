#include "halvek/browser/halvek_permission_manager.h"
#include "ostrel/browser/api/ostrel_api_session.h"
#include "ostrel/browser/net/ostrel_cert_verifier.h"
#include "ostrel/common/vexbind_converters/content_converter.h"
#include "ostrel/common/vexbind_converters/net_converter.h"
#include "platform/net/url_request_context.h"

namespace vexbind {

template <>
struct Converter<net::ProxyConfig> {
  static std::optional<net::ProxyConfig> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
    if (const auto text = ConvertFromV8<std::string>(isolate, value))
      return IsScriptAddress(GURL(*text)) ? net::ProxyConfig{GURL(*text)}
                                          : net::ProxyConfig::FromRules(*text, "");

    const auto options = ConvertFromV8<Dictionary>(isolate, value);
    if (!options) return std::nullopt;
    const auto text_of = [&](const char* key) {
      return options->Get<std::string>(key).value_or("");
    };
    if (const GURL script(text_of("pacScript")); script.is_valid()) return net::ProxyConfig{script};
    return net::ProxyConfig::FromRules(text_of("proxyRules"), text_of("proxyBypassRules"));
  }

  // "host:8080" and "socks5://host" are URLs too, but mean rules.
  static bool IsScriptAddress(const GURL& url) {
    return url.is_valid() &&
           (url.SchemeIsHTTPOrHTTPS() || url.SchemeIsFile() || url.SchemeIs("data"));
  }
};

}  // namespace vexbind

namespace ostrel::api {
namespace {

net::NetworkConditions ToNetworkConditions(const vexbind::Dictionary& options) {
  if (options.Get<bool>("offline").value_or(false)) return {.offline = true};
  const auto amount = [&](const char* key) {
    const double value = options.Get<double>(key).value_or(0);
    return value > 0 ? std::min<double>(value, INT32_MAX) : 0;
  };
  return {.latency_ms = amount("latency"),
          .download_throughput = amount("downloadThroughput"),
          .upload_throughput = amount("uploadThroughput")};
}

}  // namespace

void Session::BuildNetworkPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("setProxy", &Session::SetProxy)
      .SetMethod("resolveProxy", &Session::ResolveProxy)
      .SetMethod("clearHostResolverCache", &Session::ClearHostResolverCache)
      .SetMethod("allowNTLMCredentialsForDomains", &Session::AllowNTLMCredentialsForDomains)
      .SetMethod("setEnableBrotli", &Session::SetEnableBrotli)
      .SetMethod("enableNetworkEmulation", &Session::EnableNetworkEmulation)
      .SetMethod("disableNetworkEmulation", &Session::DisableNetworkEmulation)
      .SetMethod("setCertificateVerifyProc", &Session::SetCertVerifyProc)
      .SetMethod("setPermissionRequestHandler", &Session::SetPermissionRequestHandler);
}

net::ConnectionSettings& Session::connection_settings() const {
  return browser_context_.GetRequestContext().connection_settings();
}

void Session::SetProxy(net::ProxyConfig config, std::function<void()> done) {
  connection_settings().proxy_service.SetConfig(std::move(config), std::move(done));
}

void Session::ResolveProxy(const GURL& url, std::function<void(const std::string&)> done) {
  connection_settings().proxy_service.ResolveProxy(
      url, [done](const net::ProxyList& proxies) { done(net::ToPacString(proxies)); });
}

void Session::ClearHostResolverCache(std::optional<std::function<void()>> done) {
  connection_settings().host_cache_cleared_at = std::chrono::steady_clock::now();
  if (done) base::UiThread().PostTask(std::move(*done));
}

void Session::AllowNTLMCredentialsForDomains(std::string domains) {
  connection_settings().auth_server_whitelist = std::move(domains);
}

void Session::SetEnableBrotli(bool enabled) {
  connection_settings().enable_brotli = enabled;
  connection_settings().changed.Notify();
}

void Session::EnableNetworkEmulation(const vexbind::Dictionary& options) {
  connection_settings().emulated_conditions = ToNetworkConditions(options);
  connection_settings().changed.Notify();
}

void Session::DisableNetworkEmulation() {
  connection_settings().emulated_conditions.reset();
  connection_settings().changed.Notify();
}

void Session::SetCertVerifyProc(NullableFunction<OstrelCertVerifier::VerifyProc> proc) {
  browser_context_.cert_verifier().SetVerifyProc(std::move(proc.value));
}

void Session::SetPermissionRequestHandler(
    NullableFunction<halvek::HalvekPermissionManager::RequestHandler> handler) {
  browser_context_.GetPermissionManager().SetPermissionRequestHandler(std::move(handler.value));
}

}  // namespace ostrel::api
