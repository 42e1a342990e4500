#include "platform/content/qt/page/page_opening.h"

#include "platform/base/logging.h"
#include "platform/content/qt/devtools/devtools_target.h"
#include "platform/content/qt/network/fetch_patterns.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/web_contents_delegate.h"
#include "platform/net/net_errors.h"

namespace content {
namespace {

// The opener may hold on to its new window without ever deciding, so the held requests are few.
constexpr size_t kMaxHeldRequests = 64;

}  // namespace

PageOpening::PageOpening(EnginePage& page, Request request)
    : page_(page), request_(std::move(request)) {}

// The requests still held fail with their pauses.
PageOpening::~PageOpening() = default;

void PageOpening::TargetAttached(DevToolsTarget& target) {
  if (state_ != State::kUndecided) return;
  target_ = &target;
  FetchPatterns::Of(target).Set(FetchPatterns::User::kOpenedPage, {{}},
                                [this](const base::Value&, RequestPause& pause) {
                                  if (state_ != State::kUndecided) return;
                                  if (held_.size() >= kMaxHeldRequests)
                                    return pause.Fail(net::ERR_BLOCKED_BY_CLIENT);
                                  held_.push_back(std::move(pause));
                                });
}

void PageOpening::Decide() {
  if (state_ != State::kUndecided) return;
  const auto opener = request_.opener.lock();
  const auto delegate = [&] {
    return opener && !opener->IsBeingDestroyed() ? opener->GetDelegate() : nullptr;
  };
  // Each call may have destroyed either page, or taken the delegate away.
  const auto gone = [&] { return page_.IsBeingDestroyed() || state_ != State::kUndecided; };

  if (!delegate() || !delegate()->ShouldCreateWebContents(*opener, WindowContainerType::kNormal,
                                                          request_.frame_name, request_.url)) {
    return Refuse();
  }
  if (gone()) return;
  if (!delegate()) return Refuse();
  delegate()->WebContentsCreated(*opener, page_, request_.url, request_.frame_name);
  if (gone()) return;
  if (!delegate()) return Refuse();
  const bool resume = delegate()->ShouldResumeRequestsForCreatedWindow();
  delegate()->AddNewContents(*opener, page_, request_.disposition, request_.bounds,
                             request_.user_gesture, nullptr);
  if (!gone() && resume) Resume();
}

void PageOpening::Resume() {
  if (state_ != State::kUndecided) return;
  state_ = State::kResumed;
  for (RequestPause& pause : held_) pause.ContinueRequest(RequestPause::Response::kLetPass);
  held_.clear();
  if (target_) FetchPatterns::Of(*target_).Set(FetchPatterns::User::kOpenedPage, {}, nullptr);
}

void PageOpening::Refuse() {
  if (state_ == State::kRefused) return;
  state_ = State::kRefused;
  for (RequestPause& pause : held_) pause.Fail(net::ERR_BLOCKED_BY_CLIENT);
  held_.clear();
  page_.Destroy();
}

}  // namespace content
