#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/task_runner.h"
#include "platform/base/values.h"
#include "platform/content/qt/devtools/devtools_session.h"

namespace content {

class DevToolsTarget;
class RequestPause;

// What the Fetch domain of one target's session pauses, and who decides on what it has paused.
//
// The engine keeps one list of patterns for each session, and every Fetch.enable replaces it. So
// no user sends that command: each states its own patterns here, and the session is always told
// the union of them. Each paused request is answered exactly once, by the first user with a
// pattern that fits it, or else let go on.
class FetchPatterns {
 public:
  static constexpr std::string_view kUserDataKey = "FetchPatterns";

  // In the order in which they are asked.
  enum class User {
    kPrivilegedGuard,
    kOpenedPage,
    kContentBlocks,
    kCrossOriginReads,
  };

  struct Pattern {
    enum class Stage { kRequest, kResponse };

    std::string url = "*";      // "*" stands for any text.
    std::string resource_type;  // Empty for every type.
    Stage stage = Stage::kRequest;
  };

  // May release `pause`; if it does not, the request goes on.
  using Decide = std::function<void(const base::Value& paused, RequestPause& pause)>;

  static FetchPatterns& Of(DevToolsTarget& target);

  explicit FetchPatterns(DevToolsSession& session);

  void Set(User user, std::vector<Pattern> patterns, Decide decide);
  // With each change of schemes, Qt cuts a profile's renderers off from the network. A target
  // that is told what to pause, even if it is the same as before, gets new connections, and has
  // them by the time `answered` runs.
  void Resend(base::Task answered = nullptr);

 private:
  struct Use {
    std::vector<Pattern> patterns;
    Decide decide;
  };

  void Paused(const base::Value& paused);

  DevToolsSession& session_;
  std::map<User, Use> uses_;
  DevToolsSession::Subscription subscription_;
};

}  // namespace content
