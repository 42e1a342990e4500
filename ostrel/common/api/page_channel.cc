/*
 * Finds the channel kept in a page's user data, creating it on first request, so callers share one
 * per page.
 */
#include "ostrel/common/api/page_channel.h"

#include "platform/content/web_contents.h"

namespace ostrel {

PageChannel& PageChannel::From(content::WebContents& page) {
  PageChannel* const channel = page.GetUserData<PageChannel>();
  return channel ? *channel : page.SetUserData(std::make_unique<PageChannel>());
}

}  // namespace ostrel
