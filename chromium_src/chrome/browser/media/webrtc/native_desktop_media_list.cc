/*
 * Lists screens and windows, and takes their thumbnails, on the capture thread, while the list
 * itself and its observer are used on the UI thread. StartUpdating hands the capturers to a
 * Worker, and Refresh posts one pass to it. The pass posts back the whole source list, then the
 * changed thumbnails by index, then its end. This order matters: an index means something only
 * against the list sent just before it. The end of a pass is what starts the timer for the next.
 */
#include "chromium_src/chrome/browser/media/webrtc/native_desktop_media_list.h"

#include <algorithm>

#include "chromium_src/chrome/browser/media/webrtc/desktop_media_list_observer.h"
#include "chromium_src/chrome/browser/media/webrtc/desktop_media_list_update.h"
#include "chromium_src/chrome/browser/media/webrtc/super_fast_hash.h"
#include "platform/base/task_runner.h"

namespace {

using content::DesktopMediaID;

// Larger thumbnails would take memory without bound for nothing a picker can show.
constexpr int kMaxThumbnailSide = 4096;

// The largest size of the frame's shape that fits the box.
gfx::Size FitInto(gfx::Size frame, gfx::Size box) {
  // Scales by the tighter side, without floating point. A 1920x1080 frame in a 100x100 box
  // compares 100 * 1080 = 108000 with 100 * 1920 = 192000; the width is tighter, so the result is
  // 100 x (108000 / 1920) = 100x56.
  box = {std::clamp(box.width, 0, kMaxThumbnailSide), std::clamp(box.height, 0, kMaxThumbnailSide)};
  // A frame without area has no shape to keep, and would divide by zero below.
  if (frame.width <= 0 || frame.height <= 0) return {};
  const int64_t by_width = int64_t{box.width} * frame.height;
  const int64_t by_height = int64_t{box.height} * frame.width;
  if (by_width <= by_height) {
    return {box.width, static_cast<int>(by_width / frame.width)};
  }
  return {static_cast<int>(by_height / frame.height), box.height};
}

}  // namespace

// Owns the capturers on the capture thread, and remembers what their pictures were.
class NativeDesktopMediaList::Worker {
 public:
  Worker(std::weak_ptr<NativeDesktopMediaList> list,
         std::unique_ptr<ui::DesktopCapturer> screen_capturer,
         std::unique_ptr<ui::DesktopCapturer> window_capturer)
      : list_(std::move(list)),
        screen_capturer_(std::move(screen_capturer)),
        window_capturer_(std::move(window_capturer)) {}

  void Refresh(gfx::Size thumbnail_size, int64_t view_dialog_id);

 private:
  // Runs `call` on the list, on the UI thread, unless the list is gone by then.
  template <typename Call>
  void PostToList(Call call) {
    base::UiThread().PostTask([list = list_, call = std::move(call)]() mutable {
      if (NativeDesktopMediaList* const alive = list.lock().get()) call(*alive);
    });
  }

  // Refresh asks only for types that a capturer has just listed, so the capturer it gets is not
  // null.
  ui::DesktopCapturer* CapturerOf(DesktopMediaID::Type type) const {
    return type == DesktopMediaID::Type::kScreen ? screen_capturer_.get() : window_capturer_.get();
  }

  const std::weak_ptr<NativeDesktopMediaList> list_;
  const std::unique_ptr<ui::DesktopCapturer> screen_capturer_;
  const std::unique_ptr<ui::DesktopCapturer> window_capturer_;
  // The hashes from the pass before, used on the capture thread only. A source that is missing
  // here has its thumbnail sent whatever its picture.
  std::map<DesktopMediaID, uint32_t> image_hashes_;
};

void NativeDesktopMediaList::Worker::Refresh(gfx::Size thumbnail_size, int64_t view_dialog_id) {
  std::vector<SourceDescription> descriptions;
  if (screen_capturer_) {
    // A capturer that returns no list adds no descriptions, so its earlier sources leave the list
    // in this pass.
    if (const auto screens = screen_capturer_->GetSourceList()) {
      for (size_t i = 0; i < screens->size(); ++i) {
        descriptions.push_back(
            {{.type = DesktopMediaID::Type::kScreen, .id = (*screens)[i].id},
             screens->size() == 1 ? "Entire screen" : "Screen " + std::to_string(i + 1)});
      }
    }
  }
  if (window_capturer_) {
    if (const auto windows = window_capturer_->GetSourceList()) {
      for (const ui::DesktopSource& window : *windows) {
        if (window.id == view_dialog_id) continue;
        descriptions.push_back(
            {{.type = DesktopMediaID::Type::kWindow, .id = window.id}, window.title});
      }
    }
  }
  // Sent ahead of the pictures so that names can show early. The lambda takes a copy, because the
  // loop below still reads the descriptions.
  PostToList([descriptions](NativeDesktopMediaList& list) { list.OnSourcesList(descriptions); });

  std::map<DesktopMediaID, uint32_t> new_hashes;
  for (size_t i = 0; i < descriptions.size(); ++i) {
    const DesktopMediaID& id = descriptions[i].id;
    ui::DesktopCapturer* const capturer = CapturerOf(id.type);
    // A source that cannot be selected or captured is passed over: it keeps its entry and any old
    // thumbnail, but has no hash after this pass, so its next good picture is sent even if nothing
    // changed.
    if (!capturer->SelectSource(id.id)) continue;
    const std::optional<ui::DesktopFrame> frame = capturer->CaptureFrame();
    if (!frame) continue;
    const uint32_t hash = SuperFastHash(
        std::span(frame->pixels).first(static_cast<size_t>(frame->stride) * frame->size.height));
    new_hashes[id] = hash;
    const auto old = image_hashes_.find(id);
    // The same hash as last time means the same picture, which spares the scaling and the
    // notification.
    if (old != image_hashes_.end() && old->second == hash) continue;
    gfx::Image thumbnail = frame->ToImage(FitInto(frame->size, thumbnail_size));
    PostToList([index = static_cast<int>(i), thumbnail](NativeDesktopMediaList& list) {
      list.OnSourceThumbnail(index, thumbnail);
    });
  }
  // Replacing the whole map, not merging into it, forgets the sources that have gone.
  image_hashes_ = std::move(new_hashes);
  // Posted even when no source gave a picture, since the next pass depends on it.
  PostToList([](NativeDesktopMediaList& list) { list.OnRefreshFinished(); });
}

NativeDesktopMediaList::NativeDesktopMediaList(std::unique_ptr<ui::DesktopCapturer> screen_capturer,
                                               std::unique_ptr<ui::DesktopCapturer> window_capturer)
    : screen_capturer_(std::move(screen_capturer)), window_capturer_(std::move(window_capturer)) {}

NativeDesktopMediaList::~NativeDesktopMediaList() {
  // After any refresh that is already queued there.
  if (worker_) base::CaptureThread().PostTask([worker = worker_.release()] { delete worker; });
  // Calls that the worker has already posted to the UI thread find the list gone from here on.
  lifetime_.Invalidate();
}

// To be called once: it moves both capturers into the worker, so there are none left for a second.
// The observer is used without a null check in every later notification.
void NativeDesktopMediaList::StartUpdating(DesktopMediaListObserver* observer) {
  observer_ = observer;
  worker_ = std::make_unique<Worker>(lifetime_.Weak(this), std::move(screen_capturer_),
                                     std::move(window_capturer_));
  Refresh();
}

void NativeDesktopMediaList::Refresh() {
  // The size and the window id are copied here on the UI thread, so a setter called during a pass
  // takes effect in the next one. The plain worker pointer holds because the destructor queues the
  // deletion behind this task.
  base::CaptureThread().PostTask(
      [worker = worker_.get(), size = thumbnail_size_, view_dialog_id = view_dialog_id_] {
        worker->Refresh(size, view_dialog_id);
      });
}

void NativeDesktopMediaList::OnSourcesList(const std::vector<SourceDescription>& descriptions) {
  UpdateSources(descriptions, sources_, *observer_);
}

void NativeDesktopMediaList::OnSourceThumbnail(int index, gfx::Image image) {
  // The index needs no check, as OnSourcesList for the same pass ran earlier on this thread.
  sources_[index].thumbnail = std::move(image);
  observer_->OnSourceThumbnailChanged(index);
}

void NativeDesktopMediaList::OnRefreshFinished() {
  // The observer may destroy the list.
  const std::weak_ptr<NativeDesktopMediaList> alive = lifetime_.Weak(this);
  // An answer of false ends the updating, as nothing else posts another pass. The period counts
  // from the end of this pass, so slow captures stretch the cycle.
  if (observer_->OnRefreshFinished() && !alive.expired()) {
    next_refresh_.Start(update_period_, lifetime_.Guard([this] { Refresh(); }));
  }
}
