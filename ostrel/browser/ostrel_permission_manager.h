#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/content/permission_manager.h"

namespace ostrel {

// Grants everything, unless it has a handler to ask.
class OstrelPermissionManager : public content::PermissionManager {
 public:
  using Statuses = std::vector<content::PermissionStatus>;

  OstrelPermissionManager();
  ~OstrelPermissionManager() override;

  // Asks for each permission, and answers in the same order once all are decided.
  void RequestPermissions(const std::vector<content::PermissionType>& types,
                          content::WebContents* page, const GURL& requesting_origin,
                          std::function<void(const Statuses&)> done);

  // content::PermissionManager:
  void RequestPermission(content::PermissionType type, content::WebContents* page,
                         const GURL& requesting_origin, StatusCallback done) override;

 protected:
  // Only the first answer counts.
  using Handler = std::function<void(content::PermissionType, content::WebContents* page,
                                     const GURL& requesting_origin, StatusCallback respond)>;

  // Taking the handler away denies what it has left unanswered.
  void SetHandler(Handler handler);

 private:
  class PendingRequest;

  void OnPermissionResponse(int id, content::PermissionStatus status);
  void CancelPermissionRequest(int id);

  Handler handler_;
  std::map<int, std::unique_ptr<PendingRequest>> pending_requests_;
  int last_request_id_ = 0;
  base::Lifetime lifetime_;
};

}  // namespace ostrel
