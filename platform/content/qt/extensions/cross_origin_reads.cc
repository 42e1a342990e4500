#include "platform/content/cross_origin_reads.h"

#include "platform/base/strings.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/network/fetch_patterns.h"
#include "platform/content/qt/network/request_pause.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/frame_tree.h"

namespace content {
namespace {

// A header of the paused request, whatever the case of its name.
std::optional<std::string> RequestHeader(const base::Value& paused, std::string_view name) {
  for (const auto& [key, value] : base::At(base::At(paused, "request"), "headers").items()) {
    if (base::EqualsIgnoringCase(key, name)) return base::As<std::string>(value);
  }
  return std::nullopt;
}

// The credentials of the request go along, so the asker is named rather than "*".
void Share(const base::Value& paused, net::HttpHeaders& headers) {
  headers.Set("Access-Control-Allow-Origin", RequestHeader(paused, "Origin").value_or("*"));
  if (RequestHeader(paused, "Origin")) headers.Set("Access-Control-Allow-Credentials", "true");
}

void Decide(const CrossOriginFilter& allowed, const base::Value& paused, RequestPause& pause) {
  const EngineFrame* const frame = Engine::Get().FindFrame(TextAt(paused, "frameId"));
  if (!frame || !allowed(UrlAt(base::At(paused, "request"), "url"), frame->url)) return;
  if (IsResponsePause(paused)) {
    net::HttpResponseHeaders headers = ReadPausedResponse(paused);
    Share(paused, headers);
    return pause.ContinueResponse(&headers);
  }
  const auto method = RequestHeader(paused, "Access-Control-Request-Method");
  // Any other request goes on to the users after us, and its response comes back by our pattern.
  if (TextAt(base::At(paused, "request"), "method") != "OPTIONS" || !method) return;
  net::HttpResponseHeaders headers(204, "No Content");
  Share(paused, headers);
  headers.Set("Access-Control-Allow-Methods", *method);
  if (auto asked = RequestHeader(paused, "Access-Control-Request-Headers"))
    headers.Set("Access-Control-Allow-Headers", *asked);
  pause.Fulfill(headers, "");
}

}  // namespace

void AllowCrossOriginReads(WebContents& page, CrossOriginFilter allowed) {
  using Pattern = FetchPatterns::Pattern;
  FetchPatterns::Of(static_cast<EnginePage&>(page).target())
      .Set(FetchPatterns::User::kCrossOriginReads,
           {{.stage = Pattern::Stage::kRequest}, {.stage = Pattern::Stage::kResponse}},
           [allowed = std::move(allowed)](const base::Value& paused, RequestPause& pause) {
             Decide(allowed, paused, pause);
           });
}

}  // namespace content
