#include "platform/content/web_contents_delegate.h"

#include "platform/content/web_contents.h"

namespace content {

void WebContentsDelegate::AddNewContents(WebContents& source, WebContents& new_contents,
                                         WindowOpenDisposition disposition,
                                         const gfx::Rect& initial_rect, bool user_gesture,
                                         bool* was_blocked) {
  if (was_blocked) *was_blocked = true;
  new_contents.Destroy();
}

}  // namespace content
