#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "halvek/browser/halvek_browser_context.h"
#include "ostrel/browser/api/trackable_object.h"
#include "ostrel/browser/net/ostrel_cert_verifier.h"
#include "vexbind/nullable.h"

namespace ostrel::api {

// The scripts' face of one browser context. It lasts until the event loop ends.
class Session : public TrackableObject<Session> {
 public:
  static constexpr char kClassName[] = "Session";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);

  static vexbind::Handle<Session> FromPartition(v8::Isolate* isolate, const std::string& partition,
                                                const base::DictionaryValue& options = {});
  // The context's session, made on first use.
  static vexbind::Handle<Session> CreateFrom(v8::Isolate* isolate,
                                             content::BrowserContext& browser_context);

  explicit Session(halvek::HalvekBrowserContext& browser_context);

  halvek::HalvekBrowserContext& browser_context() const { return browser_context_; }

 private:
  // vexbind::WrappableBase:
  void AfterInit() override;
  void WillDestroy() override;

  void OnDownloadCreated(content::DownloadItem& download);

  std::string Partition() const { return browser_context_.partition_with_prefix(); }
  bool Equal(Session& other) const {
    return browser_context_.IsSameProfile(other.browser_context_);
  }

  // The session's one T, made by T::Create(isolate, browser context) when it is first read.
  template <typename T>
  v8::Local<v8::Value> GetService();

  // In ostrel_api_session_storage.cc.
  void GetCacheSize(std::function<void(int64_t)> done);
  void ClearCache(std::function<void(int)> done);
  void ClearStorageData(vexbind::Arguments& args);
  void FlushStorageData();
  void ClearHistory(std::optional<std::function<void()>> done);
  void SetDownloadPath(const std::filesystem::path& path);

  // In ostrel_api_session_network.cc.
  static void BuildNetworkPrototype(vexbind::ObjectTemplateBuilder& prototype);
  net::ConnectionSettings& connection_settings() const;
  void SetProxy(net::ProxyConfig config, std::function<void()> done);
  void ResolveProxy(const GURL& url, std::function<void(const std::string&)> done);
  void ClearHostResolverCache(std::optional<std::function<void()>> done);
  void AllowNTLMCredentialsForDomains(std::string domains);
  void SetEnableBrotli(bool enabled);
  void EnableNetworkEmulation(const vexbind::Dictionary& options);
  void DisableNetworkEmulation();
  static constexpr char kNotAFunction[] = "Must pass null or function";
  template <typename Function>
  using NullableFunction = vexbind::Nullable<Function, kNotAFunction, vexbind::Error>;
  void SetCertVerifyProc(NullableFunction<OstrelCertVerifier::VerifyProc> proc);
  void SetPermissionRequestHandler(
      NullableFunction<halvek::HalvekPermissionManager::RequestHandler> handler);

  halvek::HalvekBrowserContext& browser_context_;
  base::Subscription downloads_subscription_;
  // By class name.
  std::map<std::string_view, v8::Global<v8::Object>> services_;
};

}  // namespace ostrel::api
