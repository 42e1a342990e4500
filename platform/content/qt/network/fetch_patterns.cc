/*
 * Merges the Fetch patterns of several users into one command and walks each paused request
 * through those users. Set stores a user's entry in uses_, and Settings rebuilds the full
 * parameters from that map for Resend, which keeps them in sent_ for the next comparison. In the
 * other direction, Paused wraps the request id in a RequestPause, and Ask offers it in enum order
 * for as long as it is still held. A user that moved the pause out can hand it back through
 * PassOn, which resumes the walk behind that user.
 */
#include "platform/content/qt/network/fetch_patterns.h"

#include <algorithm>

#include "platform/base/strings.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/devtools/devtools_target.h"
#include "platform/content/qt/network/request_pause.h"

namespace content {
namespace {

using Stage = FetchPatterns::Pattern::Stage;

// The engine's patterns also know "?" and "\", which ours take literally.
std::string EscapeWildcard(std::string_view url) {
  // The "*" is left alone, as it is a wildcard on both sides: "/a?b*" becomes "/a\?b*".
  std::string escaped;
  for (const char c : url) {
    if (c == '?' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// A pause does not say which pattern caused it, so the match is made again here, against the
// unescaped url.
bool Fits(const FetchPatterns::Pattern& pattern, const base::Value& paused) {
  const Stage stage = IsResponsePause(paused) ? Stage::kResponse : Stage::kRequest;
  return pattern.stage == stage &&
         (pattern.resource_type.empty() ||
          pattern.resource_type == TextAt(paused, "resourceType")) &&
         base::MatchesWildcard(TextAt(base::At(paused, "request"), "url"), pattern.url);
}

// Equals what Settings returns without patterns and without a login handler. Set and Resend
// compare with it to tell whether a domain that is still off has to be turned on.
const base::Value& kIdle() {
  static const base::Value idle{{"patterns", base::Value::array()}, {"handleAuthRequests", false}};
  return idle;
}

}  // namespace

base::Value FetchPatterns::Pattern::ToParams() const {
  base::Value params{{"urlPattern", EscapeWildcard(url)},
                     {"requestStage", stage == Stage::kRequest ? "Request" : "Response"}};
  if (!resource_type.empty()) params["resourceType"] = resource_type;
  return params;
}

FetchPatterns& FetchPatterns::Of(DevToolsTarget& target) {
  if (FetchPatterns* const patterns = target.GetUserData<FetchPatterns>()) return *patterns;
  return target.SetUserData(std::make_unique<FetchPatterns>(target));
}

// The aliasing shared_ptr points to the session but shares the ownership of the target, so
// weak_session_ expires with the target and does not keep it alive.
FetchPatterns::FetchPatterns(DevToolsTarget& target)
    : session_(target.session()),
      weak_session_(std::shared_ptr<DevToolsSession>(target.GetWeakPtr().lock(), &session_)),
      subscriptions_{
          session_.On("Fetch.requestPaused", std::bind_front(&FetchPatterns::Paused, this)),
          session_.On("Fetch.authRequired",
                      [this](const base::Value& params) {
                        if (login_) login_(params);
                      }),
      } {}

void FetchPatterns::Set(User user, std::vector<Pattern> patterns, Decide decide,
                        base::Task answered) {
  // An empty list from an unknown user changes nothing. From a known one it must go on, or its old
  // patterns would stay in the union.
  if (patterns.empty() && !uses_.contains(user)) return;
  uses_[user] = {std::move(patterns), std::move(decide)};
  const base::Value settings = Settings();
  // If only `decide` is new, the settings compare equal, nothing is sent and `answered` does not
  // run.
  if (sent_.is_null() ? settings != kIdle() : settings != sent_) Resend(std::move(answered));
}

void FetchPatterns::Resend(base::Task answered) {
  DevToolsSession::ReplyCallback done;
  if (answered)
    done = [answered = std::move(answered)](const DevToolsSession::Reply&) { answered(); };
  base::Value settings = Settings();
  if (sent_.is_null() && settings == kIdle()) {
    if (!done) return;
    // Only turning the domain on reconnects the renderers, and it has nothing to hold yet.
    session_.Send("Fetch.enable", settings);
    // sent_ stays null on this path, so the domain still counts as off and the next Set is again
    // compared with kIdle().
    return session_.Send("Fetch.disable", {}, std::move(done));
  }
  // Once on, the domain stays: turned off, it would drop the requests that it holds.
  sent_ = std::move(settings);
  session_.Send("Fetch.enable", sent_, std::move(done));
}

base::Value FetchPatterns::Settings() const {
  base::Value patterns = base::Value::array();
  for (const auto& [user, use] : uses_) {
    for (const Pattern& pattern : use.patterns) patterns.push_back(pattern.ToParams());
  }
  return {{"patterns", std::move(patterns)}, {"handleAuthRequests", login_ != nullptr}};
}

void FetchPatterns::Paused(const base::Value& paused) {
  Ask(uses_.begin(), paused, RequestPause(weak_session_, TextAt(paused, "requestId")));
}

void FetchPatterns::PassOn(User user, const base::Value& paused, RequestPause pause) {
  // upper_bound finds the next user even if `user` has no entry of its own. With entries for
  // kOpenedPage and kNetwork, passing on from kContentBlocks asks kNetwork.
  Ask(uses_.upper_bound(user), paused, std::move(pause));
}

bool FetchPatterns::IsWanted(const base::Value& paused, User user) const {
  return std::ranges::any_of(uses_, [&](const auto& entry) {
    return entry.first != user && std::ranges::any_of(entry.second.patterns, [&](const Pattern& p) {
             return Fits(p, paused);
           });
  });
}

void FetchPatterns::Ask(std::map<User, Use>::const_iterator from, const base::Value& paused,
                        RequestPause pause) const {
  const bool is_response = IsResponsePause(paused);
  for (auto use = from; use != uses_.end() && pause.is_held(); ++use) {
    const auto& [user, what] = *use;
    if (!what.decide) continue;
    if ((is_response && user == User::kNetwork) ||
        std::ranges::any_of(what.patterns, [&](const Pattern& p) { return Fits(p, paused); }))
      what.decide(paused, pause);
  }
  if (!pause.is_held()) return;
  is_response ? pause.ContinueResponse() : pause.ContinueRequest(RequestPause::Response::kLetPass);
}

}  // namespace content
