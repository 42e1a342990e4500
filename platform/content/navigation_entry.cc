#include "platform/content/navigation_entry.h"

namespace content {

std::string NavigationEntry::GetTitleForDisplay() const {
  if (!title.empty()) return title;
  if (url.SchemeIsFile()) return url.ExtractFileName();
  if (!url.SchemeIsHTTPOrHTTPS()) return url.spec();

  std::string text = url.host();
  if (url.has_port()) text += ":" + url.port();
  if (url.PathForRequest() != "/") text += url.PathForRequest();
  return text;
}

}  // namespace content
