#pragma once

#include <filesystem>
#include <string>

#include "ostrel/browser/api/trackable_object.h"
#include "platform/base/lifetime.h"
#include "platform/content/download_item.h"

namespace ostrel::api {

// One download. It lives until just after "done", whether or not a script holds it.
class DownloadItem : public TrackableObject<DownloadItem>, public content::DownloadItem::Observer {
 public:
  static constexpr char kClassName[] = "DownloadItem";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);

  // The download's one wrapper.
  static vexbind::Handle<DownloadItem> Create(v8::Isolate* isolate,
                                              content::DownloadItem& download);

  explicit DownloadItem(content::DownloadItem& download) : download_(&download) {}

  std::filesystem::path GetSavePath() const { return save_path_; }
  void SetSavePath(std::filesystem::path path) { save_path_ = std::move(path); }

 private:
  void Pause() { download_->Pause(); }
  bool IsPaused() const { return download_->IsPaused(); }
  void Resume() { download_->Resume(); }
  bool CanResume() const { return download_->CanResume(); }
  void Cancel();
  double GetReceivedBytes() const { return download_->GetReceivedBytes(); }
  double GetTotalBytes() const { return download_->GetTotalBytes(); }
  std::string GetMimeType() const { return download_->info().mime_type; }
  bool HasUserGesture() const { return download_->info().has_user_gesture; }
  std::string GetFilename() const { return download_->info().file_name; }
  std::string GetContentDisposition() const { return download_->info().content_disposition; }
  GURL GetURL() const { return download_->info().url; }
  std::string GetState() const;
  bool IsDone() const { return download_->IsDone(); }
  bool PromptForSaveLocation() const;

  // vexbind::WrappableBase:
  void WillDestroy() override;

  // content::DownloadItem::Observer:
  void OnDownloadUpdated() override;
  void OnDownloadDestroyed() override;

  content::DownloadItem* download_;  // Null once this object is destroyed.
  std::filesystem::path save_path_;
  v8::Global<v8::Object> keep_alive_;
  base::Lifetime lifetime_;
};

}  // namespace ostrel::api
