#include "ostrel/browser/api/ostrel_api_download_item.h"

#include "ostrel/common/native_module.h"
#include "platform/base/task_runner.h"

namespace ostrel::api {

void DownloadItem::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.MakeDestroyable()
      .SetMethod("pause", &DownloadItem::Pause)
      .SetMethod("isPaused", &DownloadItem::IsPaused)
      .SetMethod("resume", &DownloadItem::Resume)
      .SetMethod("canResume", &DownloadItem::CanResume)
      .SetMethod("cancel", &DownloadItem::Cancel)
      .SetMethod("getReceivedBytes", &DownloadItem::GetReceivedBytes)
      .SetMethod("getTotalBytes", &DownloadItem::GetTotalBytes)
      .SetMethod("getMimeType", &DownloadItem::GetMimeType)
      .SetMethod("hasUserGesture", &DownloadItem::HasUserGesture)
      .SetMethod("getFilename", &DownloadItem::GetFilename)
      .SetMethod("getContentDisposition", &DownloadItem::GetContentDisposition)
      .SetMethod("getURL", &DownloadItem::GetURL)
      .SetMethod("getState", &DownloadItem::GetState)
      .SetMethod("isDone", &DownloadItem::IsDone)
      .SetMethod("setSavePath", &DownloadItem::SetSavePath)
      .SetMethod("getSavePath", &DownloadItem::GetSavePath)
      .SetMethod("promptForSaveLocation", &DownloadItem::PromptForSaveLocation);
}

vexbind::Handle<DownloadItem> DownloadItem::Create(v8::Isolate* isolate,
                                                   content::DownloadItem& download) {
  if (DownloadItem* const item = FromWrappedClass(isolate, download))
    return vexbind::CreateHandle(item);

  const vexbind::Handle<DownloadItem> item =
      Init(isolate, std::make_unique<DownloadItem>(download));
  if (item && !item->IsDestroyed()) {
    item->keep_alive_.Reset(isolate, item.ToV8());
    item->AttachAsUserData(download);
    download.AddObserver(item.get());
  }
  return item;
}

void DownloadItem::WillDestroy() {
  keep_alive_.Reset();
  if (content::DownloadItem* const download = std::exchange(download_, nullptr)) {
    download->RemoveObserver(this);
    download->Remove();
  }
}

void DownloadItem::Cancel() {
  download_->Cancel();
  if (download_) download_->Remove();
}

std::string DownloadItem::GetState() const {
  using enum content::DownloadItem::State;
  switch (download_->GetState()) {
    case kInProgress:
      return "progressing";
    case kComplete:
      return "completed";
    case kCancelled:
      return "cancelled";
    case kInterrupted:
      return "interrupted";
  }
  return {};
}

bool DownloadItem::PromptForSaveLocation() const {
  return download_->GetTargetDisposition() == content::DownloadItem::TargetDisposition::kPrompt;
}

void DownloadItem::OnDownloadUpdated() {
  const bool done = IsDone();
  Emit(done ? "done" : "updated", GetState());
  if (done) base::UiThread().PostTask(lifetime_.Guard([this] { Destroy(); }));
}

void DownloadItem::OnDownloadDestroyed() {
  download_ = nullptr;
  Destroy();
}

namespace {

void Initialize(vexbind::Dictionary& exports) {
  exports.Set("DownloadItem", DownloadItem::GetConstructor(exports.isolate()));
}

const NativeModule kModule("ostrel_browser_download_item", &Initialize);

}  // namespace
}  // namespace ostrel::api
