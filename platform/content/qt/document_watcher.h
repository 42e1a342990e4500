#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/base/gurl.h"
#include "platform/base/lifetime.h"
#include "platform/base/values.h"

namespace content {

class DevToolsTarget;
class EnginePage;

// Tells a page's observers about its icons, its theme colour and its media. Neither Qt nor the
// protocol reports the first two, so a script in a world of its own watches the document's head.
class DocumentWatcher {
 public:
  explicit DocumentWatcher(EnginePage& page) : page_(page) {}

  void Watch(DevToolsTarget& target);

 private:
  void WatchHead();
  void AwaitHeadChange(int context_id, const std::string& expression);
  void HeadChanged(const base::Value& head);
  void PlayerEventsAdded(const base::Value& event);

  EnginePage& page_;
  std::vector<GURL> icons_;
  uint32_t theme_color_ = 0;
  std::set<std::string> playing_;
  base::Lifetime document_lifetime_;
};

}  // namespace content
