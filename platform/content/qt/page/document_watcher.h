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

// Tells a page's observers about its icons, theme colour, draggable regions and media. Qt and the
// protocol report only the last, so scripts in worlds of their own watch the document.
class DocumentWatcher {
 public:
  explicit DocumentWatcher(EnginePage& page) : page_(page) {}

  void Watch(DevToolsTarget& target);
  void WatchDraggableRegions() { watches_regions_ = true; }

 private:
  using Handler = void (DocumentWatcher::*)(const base::Value& value);

  // Gives `handler` what `script` reads, now and whenever that changes in this document.
  void Follow(const char* world, const char* script, Handler handler);
  void AwaitChange(int context_id, const std::string& expression, Handler handler);
  void RegionsChanged(const base::Value& boxes);
  void HeadChanged(const base::Value& head);
  void PlayerEventsAdded(const base::Value& event);

  EnginePage& page_;
  std::vector<GURL> icons_;
  bool watches_regions_ = false;
  uint32_t theme_color_ = 0;
  std::set<std::string> playing_;
  base::Lifetime document_lifetime_;
};

}  // namespace content
