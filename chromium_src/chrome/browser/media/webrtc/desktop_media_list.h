#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "chromium_src/chrome/browser/media/webrtc/desktop_media_id.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"

class DesktopMediaListObserver;

// The screens and windows that can be offered for capture, each with a thumbnail.
class DesktopMediaList {
 public:
  struct Source {
    content::DesktopMediaID id;
    std::string name;
    gfx::Image thumbnail;  // Empty until one was taken.
  };

  virtual ~DesktopMediaList() = default;

  // These count from the next refresh on.
  virtual void SetUpdatePeriod(std::chrono::milliseconds period) = 0;
  virtual void SetThumbnailSize(gfx::Size size) = 0;
  // The window with this id is left out.
  virtual void SetViewDialogWindowId(int64_t window_id) = 0;

  virtual void StartUpdating(DesktopMediaListObserver* observer) = 0;

  virtual int GetSourceCount() const = 0;
  // `index` is below the count.
  virtual const Source& GetSource(int index) const = 0;
  virtual std::vector<Source> GetSources() const = 0;
};
