/*
 * Turns each kind of page request into one call to the permission manager of the page's browser
 * context, and reduces the status that comes back to a yes or no. The public methods differ in the
 * permission type they name, and the media request alone brings its own origin.
 */
#include "ostrel/browser/web_contents_permission_helper.h"

#include "platform/content/browser_context.h"
#include "platform/content/web_contents.h"

namespace ostrel {

using content::PermissionType;

void WebContentsPermissionHelper::RequestMediaAccessPermission(const GURL& security_origin,
                                                               Callback done) const {
  RequestPermission(PermissionType::kMedia, std::move(done), security_origin);
}

void WebContentsPermissionHelper::RequestPointerLockPermission(Callback done) const {
  RequestPermission(PermissionType::kPointerLock, std::move(done));
}

void WebContentsPermissionHelper::RequestFullscreenPermission(Callback done) const {
  RequestPermission(PermissionType::kFullscreen, std::move(done));
}

void WebContentsPermissionHelper::RequestOpenExternalPermission(Callback done) const {
  RequestPermission(PermissionType::kOpenExternal, std::move(done));
}

void WebContentsPermissionHelper::RequestProtocolRegistrationPermission(Callback done) const {
  RequestPermission(PermissionType::kProtocolRegistration, std::move(done));
}

void WebContentsPermissionHelper::RequestPermission(PermissionType type, Callback done,
                                                    const GURL& origin) const {
  page_.GetBrowserContext().GetPermissionManager().RequestPermission(
      type, &page_, origin.is_empty() ? page_.GetURL() : origin,
      [done = std::move(done)](content::PermissionStatus status) {
        // A status other than kGranted reaches the caller as false. The lambda holds the callback
        // and not the helper, so the helper may be gone when the answer comes.
        done(status == content::PermissionStatus::kGranted);
      });
}

}  // namespace ostrel
