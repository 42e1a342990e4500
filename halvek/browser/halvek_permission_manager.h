#pragma once

#include "ostrel/browser/ostrel_permission_manager.h"
#include "ostrel/common/vexbind_converters/answer_converter.h"

namespace halvek {

// Lets the application decide by the addresses of who asks.
class HalvekPermissionManager : public ostrel::OstrelPermissionManager {
 public:
  // `page_url` is empty for a request that comes from no page.
  using RequestHandler =
      std::function<void(const GURL& requesting_origin, const GURL& page_url,
                         content::PermissionType, ostrel::Answer<content::PermissionStatus>)>;

  // Null denies the pending requests and grants all later ones.
  void SetPermissionRequestHandler(RequestHandler handler);
};

}  // namespace halvek
