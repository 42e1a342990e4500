#pragma once

namespace content {

class WebContents;

// Gives a page that no window shows a place where the engine runs it as if it were on the
// screen: it slows the timers of a page without one to a crawl. The place is never mapped.
void HostWithoutWindow(WebContents& page);

}  // namespace content
