#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/task_runner.h"
#include "platform/base/values.h"
#include "platform/content/qt/devtools/devtools_session.h"
#include "platform/content/qt/network/request_pause.h"

namespace content {

class DevToolsTarget;

// What the Fetch domain of one target's session pauses, and who decides on what it has paused.
//
// The engine keeps one list of patterns for each session, and every Fetch.enable replaces it. So
// no user sends that command: each states its own patterns here, and the session is told the union
// of them. Until there is one the domain stays off, for the engine relays every request of a target
// whose domain is on, whatever the patterns. A paused request is asked of each user with a pattern
// that fits it, in order, until one releases it; then it goes on.
class FetchPatterns {
 public:
  static constexpr std::string_view kUserDataKey = "FetchPatterns";

  // In the order in which they are asked.
  enum class User {
    kPrivilegedGuard,
    kOpenedPage,
    kContentBlocks,
    kCrossOriginReads,
    // The profile's own handling of requests, which asks the engine for the responses of those
    // that it takes: so every response that reaches it is asked of it.
    kNetwork,
  };

  struct Pattern {
    enum class Stage { kRequest, kResponse };

    std::string url = "*";      // "*" stands for any text.
    std::string resource_type;  // Empty for every type.
    Stage stage = Stage::kRequest;

    bool operator==(const Pattern&) const = default;
    // Those of the protocol.
    base::Value ToParams() const;
  };

  // May release `pause`, or take it over; if it does neither, the next user is asked.
  using Decide = std::function<void(const base::Value& paused, RequestPause& pause)>;
  // Told of the parameters of Fetch.authRequired.
  using Login = std::function<void(const base::Value& params)>;

  static FetchPatterns& Of(DevToolsTarget& target);

  explicit FetchPatterns(DevToolsTarget& target);

  // `answered` runs once the engine has the patterns, if they change.
  void Set(User user, std::vector<Pattern> patterns, Decide decide, base::Task answered = nullptr);
  // Asks the users after `user` of a pause that it took over, as if it had not.
  void PassOn(User user, const base::Value& paused, RequestPause pause);
  // Whether a user other than `user` has a pattern that fits.
  bool IsWanted(const base::Value& paused, User user) const;
  // With a handler, the engine asks before it answers a server's or proxy's demand for a login.
  // The engine hears of it with the next change of patterns.
  void HandleLogins(Login login) { login_ = std::move(login); }
  bool handles_logins() const { return login_ != nullptr; }
  // With each change of schemes, Qt cuts a profile's renderers off from the network. A target
  // that is told what to pause, even if it is the same as before, gets new connections, and has
  // them by the time `answered` runs.
  void Resend(base::Task answered = nullptr);

 private:
  struct Use {
    std::vector<Pattern> patterns;
    Decide decide;
  };

  // Those of Fetch.enable.
  base::Value Settings() const;
  void Paused(const base::Value& paused);
  // Then lets the request go on, unless a user has released it.
  void Ask(std::map<User, Use>::const_iterator from, const base::Value& paused,
           RequestPause pause) const;

  DevToolsSession& session_;
  const std::weak_ptr<DevToolsSession> weak_session_;
  std::map<User, Use> uses_;
  Login login_;
  base::Value sent_;  // The settings that the engine has, or null while the domain is off.
  std::vector<DevToolsSession::Subscription> subscriptions_;
};

}  // namespace content
