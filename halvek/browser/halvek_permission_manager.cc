#include "halvek/browser/halvek_permission_manager.h"

#include "platform/content/web_contents.h"

namespace halvek {

void HalvekPermissionManager::SetPermissionRequestHandler(RequestHandler handler) {
  if (!handler) return SetHandler(nullptr);
  SetHandler([handler = std::move(handler)](content::PermissionType type,
                                            content::WebContents* page,
                                            const GURL& requesting_origin, StatusCallback respond) {
    handler(requesting_origin, page ? page->GetURL() : GURL(), type, std::move(respond));
  });
}

}  // namespace halvek
