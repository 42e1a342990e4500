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
#include "platform/content/qt/network/request_pause.h"

namespace content {

// Brings the requests of pages, frames and workers to their profile's net::URLRequestContext.
//
// The engine relays every request of a document that began while any session of ours could pause
// it. So the Fetch domain of the browser's session, which pauses requests in all profiles at once,
// asks the engine for nothing until some context has a use for a request that a page may make; a
// bare page then costs as much as in a bare window. The documents that began before are paused by
// their targets' sessions, as one user of their FetchPatterns. Each request becomes an
// InterceptedRequest, whose further progress the Network domain of its target reports. Navigations
// to custom schemes are never paused: they come through the profile's SchemeHandler. Nor are
// WebSockets, which come through its ProfileInterceptor.
class RequestInterceptor : public EngineFeature {
 public:
  explicit RequestInterceptor(Engine& engine);

  void ClearRendererCaches();
  // Before a page starts a navigation of its own accord (not its renderer's) to `url`.
  void WillNavigate(const GURL& url);

  // EngineFeature:
  void ProfileCreated(EngineProfile& profile) override;
  void PageCreated(EnginePage& page) override;
  void TargetAttached(DevToolsTarget& target) override;

 private:
  struct TargetState {
    EngineProfile* profile;
    // Its documents began before the browser's session paused anything.
    bool is_bridged;
  };

  struct Navigation {
    std::string key;
    uint64_t identifier;
  };

  // `taken` runs once the engine has answered every command that the change needs.
  void UpdateProfile(EngineProfile& profile, base::Task taken);
  void ReconnectRenderers(const EngineProfile& profile, const base::Task& answered);
  void RemoveProfile(EngineProfile& profile);
  void UpdatePatterns(base::Task answered);
  void Bridge(DevToolsTarget& target, const base::Task& answered);
  void WatchNavigations(DevToolsTarget& target);

  // With the target whose session paused it, or null for the browser's.
  void OnPaused(DevToolsTarget* target, const base::Value& params, RequestPause& pause);
  void Intercept(const std::string& key, const RequestOwner& owner, const base::Value& params,
                 const std::shared_ptr<RequestPause>& pause);
  void StartRequest(const std::string& key, const RequestOwner& owner, const base::Value& params,
                    RequestPause pause);
  DevToolsTarget* FindReporter(const std::string& frame_id) const;
  void OnAuthRequired(DevToolsTarget* target, const base::Value& params);
  void AbortIf(const std::function<bool(const InterceptedRequest&)>& matches);

  Engine& engine_;
  std::set<EngineProfile*> profiles_;
  std::map<DevToolsTarget*, TargetState> targets_;
  RequestOwners owners_;
  base::Value fetch_settings_;  // Null until the browser's session asks for any.
  bool is_browser_on_ = false;  // The engine has the browser's first patterns.
  bool has_file_documents_ = false;
  // By the Network domain's request id, where there is one.
  std::unordered_map<std::string, std::unique_ptr<InterceptedRequest>> requests_;
  std::map<std::string, Navigation> last_navigations_;            // By main frame.
  std::map<std::string, std::unique_ptr<PausedUpload>> uploads_;  // Being read, by key.
  std::vector<DevToolsSession::Subscription> subscriptions_;
};

}  // namespace content
