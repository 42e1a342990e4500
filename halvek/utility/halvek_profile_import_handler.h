#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "halvek/common/importer/profile_import.h"
#include "halvek/utility/importer/external_process_importer_bridge.h"
#include "halvek/utility/importer/importer.h"

namespace halvek {

// Serves one connection of the browser: runs the importer that the start message asks for on a
// thread of its own, and ends the import when the browser has acknowledged every item, cancels,
// or goes. Lives on the process's main thread.
class HalvekProfileImportHandler {
 public:
  // `send` runs on the main thread; `post` carries a task there from any thread; `release` ends
  // the process.
  HalvekProfileImportHandler(HalvekExternalProcessImporterBridge::Sender send,
                             std::function<void(std::function<void()>)> post,
                             std::function<void()> release);
  ~HalvekProfileImportHandler();

  void OnMessage(profile_import::ProfileImportMessage message);

  static std::shared_ptr<Importer> CreateImporterByType(ImporterType type);

 private:
  void StartImport(profile_import::StartImport start);
  void CancelImport() { ImporterCleanup(); }
  void ReportImportItemFinished(ImportItem item);
  void ImporterCleanup();

  const HalvekExternalProcessImporterBridge::Sender send_;
  const std::function<void(std::function<void()>)> post_;
  const std::function<void()> release_;
  std::thread import_thread_;
  std::shared_ptr<HalvekExternalProcessImporterBridge> bridge_;
  uint16_t items_to_import_ = kNone;
  std::shared_ptr<Importer> importer_;
};

}  // namespace halvek
