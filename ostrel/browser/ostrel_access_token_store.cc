#include "ostrel/browser/ostrel_access_token_store.h"

#include <cstdlib>

#include "chromium_src/chrome/browser/profiles/profile_manager.h"
#include "ostrel/browser/browser.h"
#include "platform/base/task_runner.h"
#include "platform/content/browser_context.h"

namespace ostrel {

std::optional<GURL> OstrelAccessTokenStore::GetServiceURL() {
  const char* const endpoint = std::getenv("GOOGLE_API_ENDPOINT");
  const char* const key = std::getenv("GOOGLE_API_KEY");
  if (!endpoint || !key || !*endpoint || !*key) return std::nullopt;
  const GURL url(std::string(endpoint) + key);
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) return std::nullopt;
  return url;
}

// The default session is made on the UI thread, and the answer comes after this call.
void OstrelAccessTokenStore::LoadAccessTokens(LoadAccessTokensCallback done) {
  base::UiThread().PostTask([url = service_url_, done = std::move(done)] {
    if (Browser::Get().is_shutting_down()) return done({}, nullptr);
    net::URLRequestContext& context = ProfileManager::GetLastUsedProfile().GetRequestContext();
    done({{url, std::string()}}, &context);
  });
}

}  // namespace ostrel
