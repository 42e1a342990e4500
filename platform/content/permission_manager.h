#pragma once

#include <functional>

#include "platform/base/gurl.h"

namespace content {

class WebContents;

enum class PermissionType {
  kMidiSysex,
  kPushMessaging,
  kNotifications,
  kGeolocation,
  kProtectedMediaIdentifier,
  kMidi,
  kMedia,  // A microphone, a camera or the screen.
  kPointerLock,
  kFullscreen,
  kOpenExternal,
  kProtocolRegistration,
};

enum class PermissionStatus { kGranted, kDenied };

// Decides what the pages of one context may do.
class PermissionManager {
 public:
  using StatusCallback = std::function<void(PermissionStatus)>;

  virtual ~PermissionManager() = default;

  // `done` runs at most once, perhaps at once, and not after the page has gone. `page` may be null.
  virtual void RequestPermission(PermissionType type, WebContents* page,
                                 const GURL& requesting_origin, StatusCallback done) = 0;
};

}  // namespace content
