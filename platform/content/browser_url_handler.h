#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/base/gurl.h"

namespace content {

class BrowserContext;

// Rewrites the URLs that the embedder loads into pages before they load, and turns them back for
// whoever asks what a page shows. Pairs are tried in the order they were added; the first hook
// that rewrites a URL wins.
class BrowserURLHandler {
 public:
  // Answers whether it rewrote `url`.
  using Hook = std::function<bool(GURL& url, BrowserContext& context)>;

  static BrowserURLHandler& Get();

  void AddHandlerPair(Hook forward, Hook reverse);

  bool RewriteURLIfNecessary(GURL& url, BrowserContext& context) const;
  bool ReverseURLRewrite(GURL& url, BrowserContext& context) const;

 private:
  std::vector<std::pair<Hook, Hook>> pairs_;
};

}  // namespace content
