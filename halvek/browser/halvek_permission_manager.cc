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

void HalvekPermissionManager::RequestPermission(content::PermissionType type,
                                                content::WebContents* page,
                                                const GURL& requesting_origin,
                                                StatusCallback done) {
  const GURL page_url = page ? page->GetLastCommittedURL() : GURL();
  if (const auto status = FromContentSettings(type, requesting_origin, page_url))
    return done(*status);
  OstrelPermissionManager::RequestPermission(type, page, requesting_origin, std::move(done));
}

std::optional<content::PermissionStatus> HalvekPermissionManager::FromContentSettings(
    content::PermissionType type, const GURL& requesting_origin, const GURL& page_url) const {
  using Type = ContentSettingsType;
  std::vector<Type> types;
  switch (type) {
    case content::PermissionType::kGeolocation:
      types = {Type::kGeolocation};
      break;
    case content::PermissionType::kNotifications:
    case content::PermissionType::kPushMessaging:
      types = {Type::kNotifications};
      break;
    case content::PermissionType::kMidiSysex:
      types = {Type::kMidiSysex};
      break;
    case content::PermissionType::kProtectedMediaIdentifier:
      types = {Type::kProtectedMediaIdentifier};
      break;
    case content::PermissionType::kProtocolRegistration:
      types = {Type::kProtocolHandlers};
      break;
    // The engine does not tell which devices a page wants, so both must be allowed.
    case content::PermissionType::kMedia:
      types = {Type::kMediaStreamMic, Type::kMediaStreamCamera};
      break;
    default:
      return std::nullopt;
  }
  bool all_allowed = true;
  for (const Type its_type : types) {
    const ContentSetting setting =
        content_settings_.GetContentSetting(requesting_origin, page_url, its_type);
    if (setting == ContentSetting::kBlock) return content::PermissionStatus::kDenied;
    all_allowed &= setting == ContentSetting::kAllow;
  }
  if (all_allowed) return content::PermissionStatus::kGranted;
  return std::nullopt;
}

}  // namespace halvek
