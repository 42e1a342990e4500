#pragma once

#include "platform/base/gurl.h"
#include "platform/base/values.h"
#include "platform/content/content_policy.h"

namespace content {

class DevToolsTarget;
class EnginePage;
class RequestPause;

// Holds each frame of a page to its context's ContentPolicy. Images and external scripts are
// stopped before they are asked for. A document that may run no script comes with a policy that
// says so: turning script off would also stop our worlds, and a policy that a world adds at the
// document's start is not there in time for a document in a new renderer.
class ContentBlocks {
 public:
  explicit ContentBlocks(EnginePage& page);
  ~ContentBlocks();

  // A target that has frames.
  void Watch(DevToolsTarget& target);
  // The policy may be interested in other things.
  void Update();

 private:
  void Update(DevToolsTarget& target);
  void Paused(const base::Value& paused, RequestPause& pause);
  void DocumentArrived(const base::Value& paused, RequestPause& pause, ContentPolicy& policy);

  EnginePage& page_;
  ContentPolicy::Interests interests_;
  // Of the main frame's latest document, which may not have been committed yet.
  GURL top_url_;
};

}  // namespace content
