#pragma once

#include "platform/base/gurl.h"

namespace content {

class WebContents;

// Which content the pages of one context may have. The embedder decides, and reports what it
// refuses; the backend asks only about the kinds that interests() names.
class ContentPolicy {
 public:
  struct Interests {
    bool storage = false;
    bool images = false;
    bool scripts = false;

    bool operator==(const Interests&) const = default;
  };

  enum class Resource { kImage, kScript };

  virtual ~ContentPolicy() = default;

  virtual Interests interests() const = 0;

  // Cookies and every other kind of storage for `url` in a document of `first_party_url`. Asked on
  // a thread of the engine's, so it must not touch the UI thread's objects.
  virtual bool AllowsStorage(const GURL& url, const GURL& first_party_url) const = 0;

  // On the UI thread, before a frame of `page` asks for it. `top_url` is that of the page's main
  // frame, `frame_url` that of the asking frame's document.
  virtual bool AllowsResource(WebContents& page, Resource resource, const GURL& top_url,
                              const GURL& frame_url, const GURL& resource_url) = 0;
  // Whether the documents of the page may run script at all, as the main frame's next document is
  // at `top_url`.
  virtual bool AllowsScripts(WebContents& page, const GURL& top_url) = 0;
};

}  // namespace content
