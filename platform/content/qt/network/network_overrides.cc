/*
 * Mirrors a profile's connection settings into each attached target whose profile is known.
 * TargetAttached finds the profile through the browser context id and stores a Follower in the
 * target, which sends the settings again whenever they change.
 */
#include "platform/content/qt/network/network_overrides.h"

#include "platform/content/browser_context.h"
#include "platform/content/content_client.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/net/url_request_context.h"

namespace content {

class NetworkOverrides::Follower {
 public:
  static constexpr std::string_view kUserDataKey = "NetworkOverrides";

  Follower(DevToolsTarget& target, net::ConnectionSettings& settings)
      : target_(target),
        subscription_(settings.changed.Add([this, &settings] { Send(settings); })) {
    // A new target already has the defaults, so it is sent something only if the settings depart
    // from them.
    if (settings.emulated_conditions || !settings.enable_brotli) Send(settings);
  }

 private:
  void Send(const net::ConnectionSettings& settings) {
    DevToolsSession& session = target_.session();
    // Without emulation the default conditions are sent, which replaces those of an earlier
    // change.
    const auto conditions = settings.emulated_conditions.value_or(net::NetworkConditions());
    session.Send("Network.emulateNetworkConditions",
                 {{"offline", conditions.offline},
                  {"latency", conditions.latency_ms},
                  {"downloadThroughput", conditions.download_throughput},
                  {"uploadThroughput", conditions.upload_throughput}});
    if (settings.enable_brotli) return session.Send("Network.clearAcceptedEncodingsOverride");
    session.Send("Network.setAcceptedEncodings",
                 {{"encodings", base::ListValue{"gzip", "deflate"}}});
  }

  DevToolsTarget& target_;
  const base::Subscription subscription_;
};

void NetworkOverrides::TargetAttached(DevToolsTarget& target) {
  // It belongs to no page, and would make its requests with Qt's own user agent.
  if (target.type() == DevToolsTarget::Type::kServiceWorker) {
    target.session().Send("Network.setUserAgentOverride",
                          {{"userAgent", GetContentClient().GetUserAgent()}});
  }

  // Only a target with a page can fill in the entry. A worker finds the profile if such a target
  // of the same context came first; otherwise the pointer is empty and it gets no Follower. The
  // pointer is weak, so the map does not keep profiles alive.
  std::weak_ptr<EngineProfile>& known = profiles_[target.browser_context_id()];
  if (target.page()) known = target.page()->profile().GetWeakPtr();
  if (const EngineProfile* profile = known.lock().get()) {
    target.SetUserData(std::make_unique<Follower>(
        target, profile->context().GetRequestContext().connection_settings()));
  }
}

}  // namespace content
