#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/gurl.h"
#include "platform/content/qt/network/request_pause.h"
#include "platform/content/window_open_disposition.h"
#include "platform/ui/geometry.h"

namespace content {

class DevToolsTarget;
class EnginePage;

// A page that another page has opened, from when Qt hands it over until the opener's delegate has
// decided on it. Meanwhile the page runs, so that the opener's window.open returns, but none of its
// requests leaves: the refused page is ended without a trace on the network.
class PageOpening {
 public:
  struct Request {
    std::weak_ptr<EnginePage> opener;
    GURL url;
    std::string frame_name;
    WindowOpenDisposition disposition = WindowOpenDisposition::kNewWindow;
    gfx::Rect bounds;
    bool user_gesture = false;
  };

  PageOpening(EnginePage& page, Request request);
  ~PageOpening();

  const Request& request() const { return request_; }

  // Holds what the page's own target asks for until the decision.
  void TargetAttached(DevToolsTarget& target);
  // Puts the page to the opener's delegate. The page may be destroyed on return.
  void Decide();
  // Lets the held requests go, and those that follow.
  void Resume();

 private:
  enum class State { kUndecided, kResumed, kRefused };

  void Refuse();

  EnginePage& page_;
  const Request request_;
  State state_ = State::kUndecided;
  DevToolsTarget* target_ = nullptr;
  std::vector<RequestPause> held_;
};

}  // namespace content
