#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "chromium_src/chrome/browser/media/webrtc/desktop_media_list.h"
#include "chromium_src/chrome/browser/media/webrtc/desktop_media_list_update.h"
#include "platform/base/lifetime.h"
#include "platform/base/timer.h"
#include "platform/ui/desktop_capturer.h"

// Lists what the desktop capturers see. They enumerate and take pictures on the capture thread;
// the list, its observer and every notification stay on the UI thread.
class NativeDesktopMediaList final : public DesktopMediaList {
 public:
  // Either capturer may be null.
  NativeDesktopMediaList(std::unique_ptr<ui::DesktopCapturer> screen_capturer,
                         std::unique_ptr<ui::DesktopCapturer> window_capturer);
  ~NativeDesktopMediaList() override;

  // DesktopMediaList:
  void SetUpdatePeriod(std::chrono::milliseconds period) override { update_period_ = period; }
  void SetThumbnailSize(gfx::Size size) override { thumbnail_size_ = size; }
  void SetViewDialogWindowId(int64_t window_id) override { view_dialog_id_ = window_id; }
  void StartUpdating(DesktopMediaListObserver* observer) override;
  int GetSourceCount() const override { return static_cast<int>(sources_.size()); }
  const Source& GetSource(int index) const override { return sources_[index]; }
  std::vector<Source> GetSources() const override { return sources_; }

 private:
  class Worker;

  void Refresh();
  void OnSourcesList(const std::vector<SourceDescription>& descriptions);
  void OnSourceThumbnail(int index, gfx::Image image);
  void OnRefreshFinished();

  std::unique_ptr<ui::DesktopCapturer> screen_capturer_;
  std::unique_ptr<ui::DesktopCapturer> window_capturer_;
  std::chrono::milliseconds update_period_{1000};
  gfx::Size thumbnail_size_{100, 100};
  int64_t view_dialog_id_ = -1;
  DesktopMediaListObserver* observer_ = nullptr;
  // Lives on the capture thread, and is deleted there.
  std::unique_ptr<Worker> worker_;
  std::vector<Source> sources_;
  base::OneShotTimer next_refresh_;
  base::Lifetime lifetime_;
};
