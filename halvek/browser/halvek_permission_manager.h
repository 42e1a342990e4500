#pragma once

#include <optional>

#include "halvek/browser/content_settings/host_content_settings_map.h"
#include "ostrel/browser/ostrel_permission_manager.h"
#include "ostrel/common/vexbind_converters/answer_converter.h"

namespace halvek {

// Lets the application decide by the addresses of who asks, where the content-settings map has no
// rule that decides.
class HalvekPermissionManager : public ostrel::OstrelPermissionManager {
 public:
  explicit HalvekPermissionManager(const HostContentSettingsMap& content_settings)
      : content_settings_(content_settings) {}

  // `page_url` is empty for a request that comes from no page.
  using RequestHandler =
      std::function<void(const GURL& requesting_origin, const GURL& page_url,
                         content::PermissionType, ostrel::Answer<content::PermissionStatus>)>;

  // Null denies the pending requests and grants all later ones.
  void SetPermissionRequestHandler(RequestHandler handler);

  // content::PermissionManager:
  void RequestPermission(content::PermissionType type, content::WebContents* page,
                         const GURL& requesting_origin, StatusCallback done) override;

 private:
  // Nothing when the application is to be asked.
  std::optional<content::PermissionStatus> FromContentSettings(content::PermissionType type,
                                                               const GURL& requesting_origin,
                                                               const GURL& page_url) const;

  const HostContentSettingsMap& content_settings_;
};

}  // namespace halvek
