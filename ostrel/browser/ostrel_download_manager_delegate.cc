/*
 * Settles the file that a download is written to. A path already set on the download's wrapper is
 * used at once. Otherwise a default path is made on the file thread, a save dialog offers it, and
 * the user's choice goes to the wrapper, the download and the preferences. Only the id travels
 * between these steps, and the item is looked up again after each wait, since it may have ended
 * meanwhile.
 */
#include "ostrel/browser/ostrel_download_manager_delegate.h"

#include "chromium_src/chrome/common/pref_names.h"
#include "ostrel/browser/api/ostrel_api_download_item.h"
#include "ostrel/browser/native_window_relay.h"
#include "ostrel/browser/ui/file_dialog.h"
#include "platform/base/task_runner.h"
#include "sanvo/browser/browser_context.h"

namespace ostrel {
namespace {

namespace fs = std::filesystem;
using TargetDisposition = content::DownloadItem::TargetDisposition;

api::DownloadItem* WrapperOf(const content::DownloadItem& download) {
  return api::DownloadItem::FromWrappedClass(v8::Isolate::GetCurrent(), download);
}

fs::path GetItemSavePath(const content::DownloadItem& download) {
  const api::DownloadItem* const item = WrapperOf(download);
  return item ? item->GetSavePath() : fs::path();
}

// A folder that can't be created is no failure here, as the result only serves as the dialog's
// suggestion.
fs::path CreateDownloadPath(const fs::path& folder, const std::string& file_name) {
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  return folder / file_name;
}

}  // namespace

// Delegates of all contexts share this one sequence, which starts at 1.
uint32_t OstrelDownloadManagerDelegate::GetNextId() {
  static uint32_t last_id = 0;
  return ++last_id;
}

void OstrelDownloadManagerDelegate::DetermineDownloadTarget(content::DownloadItem& download) {
  if (fs::path path = GetItemSavePath(download); !path.empty())
    return download.SetTarget(std::move(path), TargetDisposition::kOverwrite);

  // The folder and the name are copied before posting, so the task on the file thread touches
  // neither the context nor the download.
  base::PostTaskAndReply(
      base::FileThread(),
      [folder = context_.prefs().Get<std::string>(prefs::kDownloadDefaultDirectory),
       name = download.info().file_name] { return CreateDownloadPath(folder, name); },
      lifetime_.Guard(
          [this, id = download.info().id](const fs::path& path) { AskUser(id, path); }));
}

content::DownloadItem* OstrelDownloadManagerDelegate::FindDownload(uint32_t id) const {
  return content::DownloadManager::Get(context_).GetDownload(id);
}

void OstrelDownloadManagerDelegate::AskUser(uint32_t id, const fs::path& default_path) {
  content::DownloadItem* const download = FindDownload(id);
  if (!download) return;
  // The wrapper may have been given a path while the folder was being made, and then nobody is
  // asked.
  if (fs::path path = GetItemSavePath(*download); !path.empty())
    return download->SetTarget(std::move(path), TargetDisposition::kPrompt);

  const content::WebContents* const page = download->GetWebContents();
  file_dialog::ShowSaveDialog(
      {.parent_window = page ? NativeWindowRelay::GetWindow(*page) : nullptr,
       .title = download->info().url.spec(),
       .default_path = default_path},
      lifetime_.Guard(
          [this, id](bool confirmed, const fs::path& path) { OnPathChosen(id, confirmed, path); }));
}

void OstrelDownloadManagerDelegate::OnPathChosen(uint32_t id, bool confirmed,
                                                 const fs::path& path) {
  content::DownloadItem* const download = FindDownload(id);
  if (!download) return;
  // Dismissing the dialog ends the download; it doesn't fall back to the default path.
  if (!confirmed) return download->Cancel();

  if (api::DownloadItem* const item = WrapperOf(*download)) item->SetSavePath(path);
  download->SetTarget(path, TargetDisposition::kPrompt);
  // The next dialog starts where this one ended: after "/home/a/x.zip" the preference holds
  // "/home/a".
  context_.prefs().Set(prefs::kDownloadDefaultDirectory, path.parent_path().string());
}

}  // namespace ostrel
