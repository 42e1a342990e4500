#include "halvek/utility/halvek_profile_import_handler.h"

#include <pthread.h>

#include "halvek/utility/importer/bookmarks_file_importer.h"
#include "halvek/utility/importer/chrome_importer.h"
#include "halvek/utility/importer/firefox_importer_extras.h"

namespace halvek {

HalvekProfileImportHandler::HalvekProfileImportHandler(
    HalvekExternalProcessImporterBridge::Sender send,
    std::function<void(std::function<void()>)> post, std::function<void()> release)
    : send_(std::move(send)), post_(std::move(post)), release_(std::move(release)) {}

// The browser has gone: what the import still sends goes nowhere, so it need not run to its end.
HalvekProfileImportHandler::~HalvekProfileImportHandler() {
  if (importer_) importer_->Cancel();
  if (import_thread_.joinable()) import_thread_.join();
}

std::shared_ptr<Importer> HalvekProfileImportHandler::CreateImporterByType(ImporterType type) {
  switch (type) {
    case ImporterType::kChrome:
      return std::make_shared<ChromeImporter>();
    case ImporterType::kFirefox:
      return std::make_shared<FirefoxImporterExtras>();
    case ImporterType::kBookmarksFile:
      return std::make_shared<BookmarksFileImporter>();
    // Internet Explorer and Edge keep nothing on this system.
    default:
      return nullptr;
  }
}

void HalvekProfileImportHandler::OnMessage(profile_import::ProfileImportMessage message) {
  if (auto* start = std::get_if<profile_import::StartImport>(&message))
    StartImport(std::move(*start));
  else if (std::holds_alternative<profile_import::CancelImport>(message))
    CancelImport();
  else
    ReportImportItemFinished(std::get<profile_import::ReportImportItemFinished>(message).item);
}

void HalvekProfileImportHandler::StartImport(profile_import::StartImport start) {
  // A second start replaces the first import.
  if (importer_) importer_->Cancel();
  if (import_thread_.joinable()) import_thread_.join();
  importer_ = CreateImporterByType(start.source_profile.importer_type);
  if (!importer_) {
    send_(profile_import::OnImportFinished{.success = false,
                                           .error_msg = "Importer could not be created."});
    return;
  }
  items_to_import_ = start.items;
  bridge_ = std::make_shared<HalvekExternalProcessImporterBridge>(
      std::move(start.localized_strings),
      [post = post_, send = send_](profile_import::ProfileImportObserverMessage message) {
        post([send, message = std::move(message)]() mutable { send(std::move(message)); });
      });
  try {
    import_thread_ = std::thread([importer = importer_, bridge = bridge_,
                                  source = std::move(start.source_profile), items = start.items] {
      pthread_setname_np(pthread_self(), "import_thread");
      importer->StartImport(source, items, bridge);
    });
  } catch (const std::system_error&) {
    ImporterCleanup();
  }
}

void HalvekProfileImportHandler::ReportImportItemFinished(ImportItem item) {
  items_to_import_ ^= item;
  if (items_to_import_ == kNone) ImporterCleanup();
}

void HalvekProfileImportHandler::ImporterCleanup() {
  if (importer_) importer_->Cancel();
  importer_.reset();
  bridge_.reset();
  if (import_thread_.joinable()) import_thread_.join();
  release_();
}

}  // namespace halvek
