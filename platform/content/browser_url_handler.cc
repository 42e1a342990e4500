/*
 * Keeps hook pairs in one process-wide list and runs the forward or the reverse hooks over a URL
 * until one reports a rewrite.
 */
#include "platform/content/browser_url_handler.h"

namespace content {

BrowserURLHandler& BrowserURLHandler::Get() {
  static auto& handler = *new BrowserURLHandler;
  return handler;
}

void BrowserURLHandler::AddHandlerPair(Hook forward, Hook reverse) {
  pairs_.emplace_back(std::move(forward), std::move(reverse));
}

// A hook may add pairs, so each is copied before it runs.
bool BrowserURLHandler::RewriteURLIfNecessary(GURL& url, BrowserContext& context) const {
  // The size is read again on each turn, so a pair added by a hook is still tried in this pass.
  for (size_t i = 0; i < pairs_.size(); ++i) {
    const Hook forward = pairs_[i].first;
    if (forward && forward(url, context)) return true;
  }
  return false;
}

bool BrowserURLHandler::ReverseURLRewrite(GURL& url, BrowserContext& context) const {
  for (size_t i = 0; i < pairs_.size(); ++i) {
    const Hook reverse = pairs_[i].second;
    // An empty hook is skipped, so a pair may work one way only.
    if (reverse && reverse(url, context)) return true;
  }
  return false;
}

}  // namespace content
