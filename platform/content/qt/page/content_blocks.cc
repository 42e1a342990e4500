/*
 * Applies a context's ContentPolicy by pausing requests through the Fetch patterns of each target.
 * The policy's interests decide which patterns are set, and Paused then judges each request that
 * they stop. Images and scripts are judged before they are sent, documents when their response
 * arrives. The main frame's document response also records the top URL by which later requests are
 * judged.
 */
#include "platform/content/qt/page/content_blocks.h"

#include "platform/content/browser_context.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/devtools/devtools_target.h"
#include "platform/content/qt/network/fetch_patterns.h"
#include "platform/content/qt/network/request_pause.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/net/net_errors.h"

namespace content {
namespace {

constexpr char kNoScripts[] = "script-src 'none'";

ContentPolicy::Interests InterestsOf(BrowserContext& context) {
  const std::shared_ptr<ContentPolicy> policy = context.GetContentPolicy();
  return policy ? policy->interests() : ContentPolicy::Interests();
}

}  // namespace

ContentBlocks::ContentBlocks(EnginePage& page)
    : page_(page), interests_(InterestsOf(page.GetBrowserContext())) {}

ContentBlocks::~ContentBlocks() = default;

void ContentBlocks::Watch(DevToolsTarget& target) { Update(target); }

void ContentBlocks::Update() {
  const ContentPolicy::Interests interests = InterestsOf(page_.GetBrowserContext());
  // Unchanged interests need no new patterns, so the targets are left alone.
  if (interests == interests_) return;
  interests_ = interests;
  for (DevToolsTarget* target : page_.GetFrameTargets()) Update(*target);
}

void ContentBlocks::Update(DevToolsTarget& target) {
  using Pattern = FetchPatterns::Pattern;
  std::vector<Pattern> patterns;
  if (interests_.images) patterns.push_back({.resource_type = "Image"});
  if (interests_.scripts) patterns.push_back({.resource_type = "Script"});
  // Documents are paused even if only images matter, because DocumentArrived learns the top URL
  // from them.
  if (interests_.images || interests_.scripts)
    patterns.push_back({.resource_type = "Document", .stage = Pattern::Stage::kResponse});
  const bool is_idle = patterns.empty();
  // Every Fetch.enable reaches the renderer, so a target that never had a use for one gets none.
  if (is_idle && !target.GetUserData<FetchPatterns>()) return;
  // A target that had patterns before gets an empty list here, which withdraws this user's share.
  FetchPatterns::Of(target).Set(
      FetchPatterns::User::kContentBlocks, std::move(patterns),
      is_idle ? FetchPatterns::Decide() : std::bind_front(&ContentBlocks::Paused, this));
}

void ContentBlocks::Paused(const base::Value& paused, RequestPause& pause) {
  const std::shared_ptr<ContentPolicy> policy = page_.GetBrowserContext().GetContentPolicy();
  if (!policy) return;
  const std::string type = TextAt(paused, "resourceType");
  if (type == "Document") return DocumentArrived(paused, pause, *policy);

  const EngineFrame* const frame = page_.frames().Find(TextAt(paused, "frameId"));
  // Until a first main document has been paused, the main frame's own URL has to do.
  const GURL& top_url = top_url_.is_empty() ? page_.frames().main_frame().url : top_url_;
  // While the main frame goes from site A to site B, its frame may still have A's URL when B's
  // first image is requested. So the main frame, like an unknown one, is judged by top_url and not
  // by frame->url.
  const GURL& frame_url = frame && !frame->is_main_frame() ? frame->url : top_url;
  const auto resource =
      type == "Image" ? ContentPolicy::Resource::kImage : ContentPolicy::Resource::kScript;
  if (!policy->AllowsResource(page_, resource, top_url, frame_url,
                              UrlAt(base::At(paused, "request"), "url")))
    pause.Fail(net::ERR_BLOCKED_BY_CLIENT);
}

void ContentBlocks::DocumentArrived(const base::Value& paused, RequestPause& pause,
                                    ContentPolicy& policy) {
  net::HttpResponseHeaders headers = ReadPausedResponse(paused);
  // An error or a redirect brings no document, so it must not change top_url_.
  if (!base::At(paused, "responseErrorReason").is_null() || headers.HasRedirectCode()) return;
  const EngineFrame* const frame = page_.frames().Find(TextAt(paused, "frameId"));
  if (!frame) return;
  if (frame->is_main_frame()) top_url_ = UrlAt(base::At(paused, "request"), "url");
  // Subframes are judged by the top URL too: their scripts run or not as the whole page's do.
  if (!interests_.scripts || policy.AllowsScripts(page_, top_url_)) return;

  // The body arrives after this function has returned, so the callback shares ownership of the
  // pause and keeps it until it is answered.
  auto held = std::make_shared<RequestPause>(std::move(pause));
  held->GetResponseBody(
      [held, headers = std::move(headers)](std::optional<std::string> body) mutable {
        // Better no document than one that runs what it must not.
        if (!body || body->size() > RequestPause::kMaxBodySize)
          return held->Fail(net::ERR_BLOCKED_BY_CLIENT);
        // Browsers enforce every policy that a response carries, so this one can only tighten the
        // site's own. It covers inline scripts, which the Script pattern never sees.
        headers.Add("Content-Security-Policy", kNoScripts);
        held->Fulfill(headers, *body);
      });
}

}  // namespace content
