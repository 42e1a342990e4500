#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/task_runner.h"
#include "platform/base/values.h"
#include "platform/content/qt/devtools/devtools_session.h"
#include "platform/content/qt/engine_feature.h"
#include "platform/content/qt/network/intercepted_request.h"
#include "platform/content/qt/network/paused_upload.h"
#include "platform/content/qt/network/request_owners.h"

namespace content {

// Brings the requests of pages, frames and workers to their profile's net::URLRequestContext.
//
// It alone uses the Fetch domain of the browser's session, which pauses requests in all profiles at
// once, and has the engine pause just those that some context has a use for. Those of the targets'
// sessions belong to their FetchPatterns. Each becomes an
// InterceptedRequest, whose further progress the Network domain of its target reports. Navigations
// to custom schemes are never paused: they come through the profile's SchemeHandler. Nor are
// WebSockets, which come through its ProfileInterceptor.
class RequestInterceptor : public EngineFeature {
 public:
  explicit RequestInterceptor(Engine& engine);

  void ClearRendererCaches();

  // EngineFeature:
  void ProfileCreated(EngineProfile& profile) override;
  void TargetAttached(DevToolsTarget& target) override;

 private:
  struct Navigation {
    std::string key;
    uint64_t identifier;
  };

  // `taken` runs once the engine has answered every command that the change needs.
  void UpdateProfile(EngineProfile& profile, base::Task taken);
  void ReconnectRenderers(const EngineProfile& profile, const base::Task& answered);
  void RemoveProfile(EngineProfile& profile);
  void UpdatePatterns(base::Task answered);
  void WatchNavigations(DevToolsTarget& target);

  void OnPaused(const base::Value& params);
  void Intercept(const std::string& key, const RequestOwner& owner, const base::Value& params);
  void StartRequest(const std::string& key, const RequestOwner& owner, const base::Value& params);
  DevToolsTarget* FindReporter(const std::string& frame_id) const;
  void OnAuthRequired(const base::Value& params);
  void AbortIf(const std::function<bool(const InterceptedRequest&)>& matches);

  Engine& engine_;
  std::set<EngineProfile*> profiles_;
  std::map<DevToolsTarget*, const EngineProfile*> targets_;
  RequestOwners owners_;
  base::Value fetch_settings_;
  // By the Network domain's request id, where there is one.
  std::unordered_map<std::string, std::unique_ptr<InterceptedRequest>> requests_;
  std::map<std::string, Navigation> last_navigations_;            // By main frame.
  std::map<std::string, std::unique_ptr<PausedUpload>> uploads_;  // Being read, by key.
  std::vector<DevToolsSession::Subscription> subscriptions_;
};

}  // namespace content
