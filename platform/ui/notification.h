#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/image.h"

namespace ui {

// A message that the desktop shows for a while. Destroying it takes the message away.
class Notification {
 public:
  struct Contents {
    std::string app_name;
    std::string title;
    std::string text;
    gfx::Image icon;
  };

  // Either kFailed, or kShown and then one of the other two.
  enum class Event { kFailed, kShown, kClicked, kClosed };

  // `listener` runs in tasks of its own.
  static std::unique_ptr<Notification> Show(const Contents& contents,
                                            std::function<void(Event)> listener);
  virtual ~Notification() = default;
};

}  // namespace ui
