#pragma once

#include <filesystem>

#include "platform/base/lifetime.h"
#include "platform/content/download_manager.h"

namespace sanvo {
class BrowserContext;
}

namespace ostrel {

// Saves a download where the application says, or else where the user does.
class OstrelDownloadManagerDelegate : public content::DownloadManagerDelegate {
 public:
  explicit OstrelDownloadManagerDelegate(sanvo::BrowserContext& context) : context_(context) {}

  // content::DownloadManagerDelegate:
  uint32_t GetNextId() override;
  void DetermineDownloadTarget(content::DownloadItem& download) override;

 private:
  // Null if it has ended while somebody was being asked.
  content::DownloadItem* FindDownload(uint32_t id) const;

  void AskUser(uint32_t id, const std::filesystem::path& default_path);
  void OnPathChosen(uint32_t id, bool confirmed, const std::filesystem::path& path);

  sanvo::BrowserContext& context_;
  base::Lifetime lifetime_;
};

}  // namespace ostrel
