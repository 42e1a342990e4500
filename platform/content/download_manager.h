#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "platform/base/callback_list.h"
#include "platform/content/download_item.h"

namespace content {

class BrowserContext;

class DownloadManagerDelegate {
 public:
  virtual ~DownloadManagerDelegate() = default;

  virtual uint32_t GetNextId() = 0;
  // Sooner or later gives the download a target, or cancels it.
  virtual void DetermineDownloadTarget(DownloadItem& download) = 0;
};

// The downloads of one context. Saving a page is not one of them.
class DownloadManager {
 public:
  static constexpr std::string_view kUserDataKey = "DownloadManager";

  static DownloadManager& Get(BrowserContext& context);

  // Downloads `url` on behalf of the page.
  static void DownloadUrl(WebContents& page, const GURL& url,
                          DownloadItem::TargetDisposition disposition);

  explicit DownloadManager(BrowserContext& context) : context_(context) {}

  // Null once the download has been removed.
  DownloadItem* GetDownload(uint32_t id) const;

  // Runs for each new download, before the delegate is asked for its target.
  [[nodiscard]] base::Subscription OnDownloadCreated(std::function<void(DownloadItem&)> callback) {
    return created_callbacks_.Add(std::move(callback));
  }

  // From now on downloads know their Content-Disposition. It costs every document a short wait.
  void WatchResponseHeaders();

  // For the backend.
  void Add(std::shared_ptr<DownloadItem> download);
  void Forget(uint32_t id) { downloads_.erase(id); }
  void RemoveAll();

 private:
  BrowserContext& context_;
  std::map<uint32_t, std::shared_ptr<DownloadItem>> downloads_;
  base::CallbackList<DownloadItem&> created_callbacks_;
};

}  // namespace content
