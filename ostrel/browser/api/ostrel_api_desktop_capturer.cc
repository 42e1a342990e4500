#include "ostrel/browser/api/ostrel_api_desktop_capturer.h"

#include "chromium_src/chrome/browser/media/webrtc/native_desktop_media_list.h"
#include "ostrel/common/api/ostrel_api_native_image.h"
#include "ostrel/common/native_module.h"
#include "ostrel/common/vexbind_converters/gfx_converter.h"

namespace ostrel::api {
namespace {

void Initialize(vexbind::Dictionary& exports) {
  exports.Set("desktopCapturer", DesktopCapturer::Create(exports.isolate()));
}

const NativeModule kModule("ostrel_browser_desktop_capturer", &Initialize);

}  // namespace

DesktopCapturer::DesktopCapturer() = default;

DesktopCapturer::~DesktopCapturer() = default;

void DesktopCapturer::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("startHandling", &DesktopCapturer::StartHandling);
}

vexbind::Handle<DesktopCapturer> DesktopCapturer::Create(v8::Isolate* isolate) {
  return Init(isolate, std::make_unique<DesktopCapturer>());
}

void DesktopCapturer::StartHandling(bool capture_window, bool capture_screen,
                                    gfx::Size thumbnail_size) {
  // The desktop's effects stay on: nothing here asks the compositing manager to pause.
  auto list = std::make_unique<NativeDesktopMediaList>(
      capture_screen ? ui::DesktopCapturer::Create(ui::DesktopSourceType::kScreen) : nullptr,
      capture_window ? ui::DesktopCapturer::Create(ui::DesktopSourceType::kWindow) : nullptr);
  // Whatever the replaced list still had on its way is dropped with it.
  media_list_ = std::move(list);
  media_list_->SetThumbnailSize(thumbnail_size);
  media_list_->StartUpdating(this);
}

bool DesktopCapturer::OnRefreshFinished() {
  v8::Isolate* const isolate = this->isolate();
  const v8::HandleScope handles(isolate);
  std::vector<v8::Local<v8::Value>> sources;
  for (const DesktopMediaList::Source& source : media_list_->GetSources()) {
    sources.push_back(vexbind::Dictionary::CreateSimple(isolate)
                          .Set("name", source.name)
                          .Set("id", source.id.ToString())
                          .Set("thumbnail", NativeImage::Create(isolate, source.thumbnail))
                          .GetHandle());
  }
  Emit("finished", sources);
  return false;
}

}  // namespace ostrel::api
