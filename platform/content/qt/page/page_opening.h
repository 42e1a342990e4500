#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/gurl.h"
#include "platform/base/lifetime.h"
#include "platform/base/values.h"
#include "platform/content/qt/network/request_pause.h"
#include "platform/content/window_open_disposition.h"
#include "platform/ui/geometry.h"

namespace content {

class DevToolsTarget;
class EnginePage;
class ProfileInterceptor;

// A page that another page has opened, from when Qt hands it over until the opener's delegate has
// decided on it. Meanwhile the page runs, so that the opener's window.open returns, but none of its
// requests leaves: the refused page is ended without a trace on the network. So is a page that Qt
// made for a link to open elsewhere, which the opener's delegate is asked to open itself.
class PageOpening {
 public:
  struct Request {
    std::weak_ptr<EnginePage> opener;
    GURL url;
    WindowOpenDisposition disposition = WindowOpenDisposition::kNewWindow;
    gfx::Rect bounds;
    bool user_gesture = false;
  };

  PageOpening(EnginePage& page, Request request);
  ~PageOpening();

  const Request& request() const { return request_; }

  // Holds what the page's own target asks for, and decides soon.
  void TargetAttached(DevToolsTarget& target);
  // Lets the held requests go, and those that follow.
  void Resume();
  // The page is to be ended, once the engine has closed it.
  bool is_refused() const { return state_ == State::kRefused; }

 private:
  enum class State { kUndecided, kResumed, kRefused };

  void Held(const base::Value& paused, RequestPause& pause);
  bool AwaitsItsDocument() const;
  // Puts the page to the opener's delegate. The page may be destroyed on return.
  void Decide();
  void Refuse();
  void OpenElsewhere(EnginePage& opener);

  EnginePage& page_;
  const Request request_;
  State state_ = State::kUndecided;
  DevToolsTarget* target_ = nullptr;
  std::vector<std::pair<base::Value, RequestPause>> held_;  // With their parameters.
  // What fails the refused page's document after the page.
  ProfileInterceptor* refused_by_ = nullptr;
  GURL refused_opener_;
  base::Lifetime lifetime_;
};

}  // namespace content
