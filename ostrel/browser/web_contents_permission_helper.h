#pragma once

#include <functional>

#include "platform/content/permission_manager.h"

namespace ostrel {

// Puts one page's requests to the permission manager of its context. An answer may come at once,
// and does not come after the page has gone.
class WebContentsPermissionHelper {
 public:
  using Callback = std::function<void(bool allowed)>;

  explicit WebContentsPermissionHelper(content::WebContents& page) : page_(page) {}

  void RequestMediaAccessPermission(const GURL& security_origin, Callback done) const;
  void RequestPointerLockPermission(Callback done) const;
  void RequestFullscreenPermission(Callback done) const;
  void RequestOpenExternalPermission(Callback done) const;
  void RequestProtocolRegistrationPermission(Callback done) const;

 private:
  // An empty `origin` stands for the page's URL.
  void RequestPermission(content::PermissionType type, Callback done,
                         const GURL& origin = {}) const;

  content::WebContents& page_;
};

}  // namespace ostrel
