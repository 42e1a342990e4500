#include "platform/content/web_contents_observer.h"

#include "platform/content/web_contents.h"

namespace content {

void WebContentsObserver::Observe(WebContents* web_contents) {
  if (web_contents_) web_contents_->observers_.RemoveObserver(this);
  web_contents_ = web_contents && !web_contents->IsBeingDestroyed() ? web_contents : nullptr;
  if (web_contents_) web_contents_->observers_.AddObserver(this);
}

}  // namespace content
