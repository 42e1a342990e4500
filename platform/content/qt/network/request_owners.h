#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/timer.h"
#include "platform/base/values.h"
#include "platform/net/request_info.h"

namespace content {

class DevToolsTarget;
class Engine;
class EngineProfile;

// On whose behalf the engine makes a request.
struct RequestOwner {
  EngineProfile* profile;
  std::string frame_id;  // Or a worker's id.
  std::string top_id;    // The target of its page, or of a worker that pages share.
  bool is_main_frame = false;
  // Whether a target of ours reports how its requests go on.
  bool is_watched = true;

  // From the parameters of Fetch.requestPaused or Network.requestWillBeSent.
  net::RequestInfo DescribeRequest(const base::Value& params) const;
};

// Lets a navigation fail with `error`, though the engine is about to be told something less exact.
void ReportExactError(const net::RequestInfo& request, int error);

// Finds the owner of a request, of which the engine names only the frame. That may be a worker, or
// a frame that we have not heard of yet or that has just gone.
class RequestOwners {
 public:
  using Callback = std::function<void(std::optional<RequestOwner>)>;

  explicit RequestOwners(Engine& engine) : engine_(engine) {}

  void AddTarget(DevToolsTarget& target);
  void RemoveTarget(const std::string& id);
  void RemoveProfile(EngineProfile& profile);

  std::optional<RequestOwner> FindNow(const std::string& frame_id) const;
  // For when that fails. Answers nothing if the frame has not turned up after a while.
  void Find(const std::string& frame_id, Callback done);

 private:
  struct Search {
    std::vector<Callback> callbacks;
    base::OneShotTimer deadline;
  };

  void AskEngine(const std::string& frame_id);
  void Remember(const RequestOwner& owner);
  void EndSearch(const std::string& frame_id, const std::optional<RequestOwner>& owner);

  Engine& engine_;
  std::map<std::string, EngineProfile*> profiles_;  // By the protocol's browser context id.
  std::unordered_map<std::string, RequestOwner> recent_;
  std::deque<std::string> recent_order_;
  std::map<std::string, Search> searches_;
  base::Lifetime lifetime_;
};

}  // namespace content
