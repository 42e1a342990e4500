#pragma once

#include <memory>

#include "chromium_src/chrome/browser/media/webrtc/desktop_media_list_observer.h"
#include "ostrel/browser/api/event_emitter.h"
#include "platform/ui/geometry.h"

class DesktopMediaList;

namespace ostrel::api {

// Lists the screens and windows that pages could capture, once per call, with thumbnails.
class DesktopCapturer final : public EventEmitter<DesktopCapturer>,
                              private DesktopMediaListObserver {
 public:
  static constexpr char kClassName[] = "DesktopCapturer";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static vexbind::Handle<DesktopCapturer> Create(v8::Isolate* isolate);

  DesktopCapturer();
  ~DesktopCapturer() override;

 private:
  void StartHandling(bool capture_window, bool capture_screen, gfx::Size thumbnail_size);

  // DesktopMediaListObserver:
  bool OnRefreshFinished() override;

  // The last one asked for; the one before ends with the call that replaces it.
  std::unique_ptr<DesktopMediaList> media_list_;
};

}  // namespace ostrel::api
