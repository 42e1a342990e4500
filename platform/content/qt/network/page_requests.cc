/*
 * Answers questions about network requests from the state of the Qt engine: what a context's
 * requests say of themselves, and which page or frame made a given one. The lookups by frame id
 * and the clearing of caches go through Engine::GetIfStarted, so without an engine they come back
 * empty or do nothing.
 */
#include "platform/content/page_requests.h"

#include "platform/content/browser_context.h"
#include "platform/content/qt/engine.h"
#include "platform/content/qt/engine_profile.h"
#include "platform/content/qt/network/request_interceptor.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/page/frame_tree.h"
#include "platform/content/storage_partition.h"

namespace content {

net::URLRequestContext::Identity GetRequestIdentity(BrowserContext& context) {
  const QWebEngineProfile& profile = context.engine_profile().qt_profile();
  // The cookie store is only pointed to, so the identity must not be used once the context's
  // storage is gone.
  return {.user_agent = profile.httpUserAgent().toStdString(),
          .accept_language = profile.httpAcceptLanguage().toStdString(),
          .cookie_store = &StoragePartition::Get(context).GetCookieStore()};
}

WebContents* GetRequestingPage(const net::RequestInfo& request) {
  const Engine* const engine = Engine::GetIfStarted();
  EnginePage* const page = engine ? engine->FindPage(request.frame_id) : nullptr;
  // A page on its way out counts as none.
  return page && !page->IsBeingDestroyed() ? page : nullptr;
}

GURL GetRequestingFrameURL(const net::RequestInfo& request) {
  const Engine* const engine = Engine::GetIfStarted();
  const EngineFrame* const frame = engine ? engine->FindFrame(request.frame_id) : nullptr;
  return frame ? frame->url : GURL();
}

void ClearRendererCaches() {
  if (const Engine* const engine = Engine::GetIfStarted())
    engine->feature<RequestInterceptor>().ClearRendererCaches();
}

}  // namespace content
