#include "platform/content/download_manager.h"

#include "platform/content/browser_context.h"

namespace content {

DownloadManager& DownloadManager::Get(BrowserContext& context) {
  if (auto* const manager = context.GetUserData<DownloadManager>()) return *manager;
  return context.SetUserData(std::make_unique<DownloadManager>(context));
}

DownloadItem* DownloadManager::GetDownload(uint32_t id) const {
  const auto found = downloads_.find(id);
  return found == downloads_.end() ? nullptr : found->second.get();
}

void DownloadManager::Add(std::shared_ptr<DownloadItem> download) {
  const uint32_t id = download->info().id;
  downloads_[id] = download;
  created_callbacks_.Notify(*download);
  if (GetDownload(id)) context_.GetDownloadManagerDelegate().DetermineDownloadTarget(*download);
}

void DownloadManager::RemoveAll() {
  while (!downloads_.empty()) downloads_.begin()->second->Remove();
}

}  // namespace content
