#pragma once

#include "platform/base/gurl.h"

namespace content {

// Where a page asks for a URL or a new page to go.
enum class WindowOpenDisposition {
  kUnknown = 0,
  kCurrentTab = 1,
  kForegroundTab = 3,
  kBackgroundTab = 4,
  kNewPopup = 5,
  kNewWindow = 6,
};

// What kind of page a page asks for.
enum class WindowContainerType {
  kNormal = 0,
  kBackground = 1,
  kPersistent = 2,
};

// A page's request to show a URL somewhere else than in itself.
struct OpenURLParams {
  GURL url;
  GURL referrer;
  WindowOpenDisposition disposition = WindowOpenDisposition::kUnknown;
  bool user_gesture = false;
};

}  // namespace content
