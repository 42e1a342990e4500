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
  std::string escaped;
  for (const char c : url) {
    if (c == '?' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

base::Value ToParams(const FetchPatterns::Pattern& pattern) {
  base::Value params{{"urlPattern", EscapeWildcard(pattern.url)},
                     {"requestStage", pattern.stage == Stage::kRequest ? "Request" : "Response"}};
  if (!pattern.resource_type.empty()) params["resourceType"] = pattern.resource_type;
  return params;
}

bool Fits(const FetchPatterns::Pattern& pattern, const base::Value& paused) {
  const Stage stage = IsResponsePause(paused) ? Stage::kResponse : Stage::kRequest;
  return pattern.stage == stage &&
         (pattern.resource_type.empty() ||
          pattern.resource_type == TextAt(paused, "resourceType")) &&
         base::MatchesWildcard(TextAt(base::At(paused, "request"), "url"), pattern.url);
}

}  // namespace

FetchPatterns& FetchPatterns::Of(DevToolsTarget& target) {
  if (FetchPatterns* const patterns = target.GetUserData<FetchPatterns>()) return *patterns;
  return target.SetUserData(std::make_unique<FetchPatterns>(target.session()));
}

FetchPatterns::FetchPatterns(DevToolsSession& session)
    : session_(session),
      subscription_(
          session.On("Fetch.requestPaused", std::bind_front(&FetchPatterns::Paused, this))) {}

void FetchPatterns::Set(User user, std::vector<Pattern> patterns, Decide decide) {
  uses_[user] = {std::move(patterns), std::move(decide)};
  Resend();
}

void FetchPatterns::Resend(base::Task answered) {
  base::Value patterns = base::Value::array();
  for (const auto& [user, use] : uses_) {
    for (const Pattern& pattern : use.patterns) patterns.push_back(ToParams(pattern));
  }
  DevToolsSession::ReplyCallback done;
  if (answered)
    done = [answered = std::move(answered)](const DevToolsSession::Reply&) { answered(); };
  session_.Send("Fetch.enable", {{"patterns", std::move(patterns)}}, std::move(done));
}

void FetchPatterns::Paused(const base::Value& paused) {
  RequestPause pause(session_, TextAt(paused, "requestId"));
  for (const auto& [user, use] : uses_) {
    if (std::ranges::any_of(use.patterns, [&](const Pattern& p) { return Fits(p, paused); })) {
      use.decide(paused, pause);
      break;
    }
  }
  if (!pause.is_held()) return;
  IsResponsePause(paused) ? pause.ContinueResponse()
                          : pause.ContinueRequest(RequestPause::Response::kLetPass);
}

}  // namespace content
