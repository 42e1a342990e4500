/*
 * Decides permission requests: without a handler they are granted, otherwise each waits in a map
 * under a rising id. The handler's response, the handler's removal and the end of the page all
 * lead to OnPermissionResponse, which takes the request out of the map before answering it.
 * Whichever comes first decides, and the others find nothing.
 */
#include "ostrel/browser/ostrel_permission_manager.h"

#include "platform/content/web_contents.h"
#include "platform/content/web_contents_observer.h"

namespace ostrel {

using content::PermissionStatus;

class OstrelPermissionManager::PendingRequest : public content::WebContentsObserver {
 public:
  PendingRequest(content::WebContents* page, StatusCallback done, std::function<void()> cancel)
      : WebContentsObserver(page), done_(std::move(done)), cancel_(std::move(cancel)) {}

  void Answer(PermissionStatus status) const {
    // A page that is being torn down is told nothing, while a request made without a page is still
    // answered.
    if (!web_contents() || !web_contents()->IsBeingDestroyed()) done_(status);
  }

 private:
  // Running the callback removes this object from the map and so destroys it. The function is
  // moved out first, so that it doesn't die as a member while it runs.
  void WebContentsDestroyed() override { std::exchange(cancel_, nullptr)(); }

  const StatusCallback done_;
  std::function<void()> cancel_;
};

OstrelPermissionManager::OstrelPermissionManager() = default;
OstrelPermissionManager::~OstrelPermissionManager() = default;

void OstrelPermissionManager::SetHandler(Handler handler) {
  handler_ = std::move(handler);
  if (handler_) return;
  // An answer may reach a script, which may set a new handler and have it asked.
  const int last_id = last_request_id_;
  // The first entry is fetched anew each round, as an answer may change the map. With last_id at
  // 5, a request added as 6 during the loop is left to the new handler.
  while (!pending_requests_.empty() && pending_requests_.begin()->first <= last_id)
    CancelPermissionRequest(pending_requests_.begin()->first);
}

void OstrelPermissionManager::RequestPermission(content::PermissionType type,
                                                content::WebContents* page,
                                                const GURL& requesting_origin,
                                                StatusCallback done) {
  // Here `done` is dropped without being called.
  if (page && page->IsBeingDestroyed()) return;
  if (!handler_) return done(PermissionStatus::kGranted);

  const int id = ++last_request_id_;
  // Stored before the handler runs, because the handler may respond at once and the response must
  // find the request.
  pending_requests_[id] = std::make_unique<PendingRequest>(
      page, std::move(done), [this, id] { CancelPermissionRequest(id); });
  const Handler handler = handler_;  // It may replace itself.
  handler(type, page, requesting_origin, lifetime_.Guard([this, id](PermissionStatus status) {
    OnPermissionResponse(id, status);
  }));
}

void OstrelPermissionManager::RequestPermissions(const std::vector<content::PermissionType>& types,
                                                 content::WebContents* page,
                                                 const GURL& requesting_origin,
                                                 std::function<void(const Statuses&)> done) {
  if (types.empty()) return done({});

  struct Tally {
    Statuses statuses;
    size_t missing;
  };
  // Shared by the callbacks, which may run after this function has returned. For three types
  // `missing` starts at 3; answers arriving for 2, 0 and 1 fill their own slots, and the third one
  // calls `done`.
  const auto tally = std::make_shared<Tally>(Statuses(types.size()), types.size());
  for (size_t i = 0; i < types.size(); ++i) {
    RequestPermission(types[i], page, requesting_origin, [tally, i, done](PermissionStatus status) {
      tally->statuses[i] = status;
      if (--tally->missing == 0) done(tally->statuses);
    });
  }
}

void OstrelPermissionManager::OnPermissionResponse(int id, PermissionStatus status) {
  // The extracted node keeps the request alive while it answers. An id that is no longer in the
  // map gives an empty node and is ignored.
  if (const auto request = pending_requests_.extract(id)) request.mapped()->Answer(status);
}

void OstrelPermissionManager::CancelPermissionRequest(int id) {
  OnPermissionResponse(id, PermissionStatus::kDenied);
}

}  // namespace ostrel
