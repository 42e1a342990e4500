#include "halvek/browser/importer/halvek_external_process_importer_host.h"

#include "halvek/browser/importer/halvek_external_process_importer_client.h"
#include "halvek/browser/importer/halvek_in_process_importer_bridge.h"
#include "ostrel/browser/importer/profile_writer.h"
#include "platform/os/profile_lock.h"

namespace halvek {
namespace {

// A running Firefox keeps both.
bool IsFirefoxProfileLocked(const std::filesystem::path& profile) {
  return os::IsLockLinkHeld(profile / "lock") || os::IsFileLockHeld(profile / ".parentlock");
}

}  // namespace

HalvekExternalProcessImporterHost::~HalvekExternalProcessImporterHost() = default;

void HalvekExternalProcessImporterHost::StartImportSettings(
    const SourceProfile& source_profile, uint16_t items,
    std::shared_ptr<ostrel::ProfileWriter> writer) {
  writer_ = std::move(writer);
  source_profile_ = source_profile;
  items_ = items;
  if (source_profile.importer_type == ImporterType::kFirefox &&
      IsFirefoxProfileLocked(source_profile.source_path)) {
    is_source_readable_ = false;
    writer_->ShowImportLockDialog(
        lifetime_.Guard([this](bool is_continue) { OnImportLockDialogEnd(is_continue); }));
    return;
  }
  LaunchImportIfReady();
}

void HalvekExternalProcessImporterHost::OnImportLockDialogEnd(bool is_continue) {
  // Going on would read the files that the running Firefox is writing.
  if (is_continue && !os::IsLockLinkHeld(source_profile_.source_path / "lock")) {
    is_source_readable_ = true;
    LaunchImportIfReady();
    return;
  }
  NotifyImportEnded();
}

void HalvekExternalProcessImporterHost::LaunchImportIfReady() {
  if (!writer_->BookmarkModelIsLoaded() || !writer_->TemplateURLServiceIsLoaded() ||
      !is_source_readable_ || cancelled_) {
    return;
  }
  auto bridge = std::make_shared<HalvekInProcessImporterBridge>(writer_, GetWeakPtr());
  client_ = std::make_shared<HalvekExternalProcessImporterClient>(GetWeakPtr(), source_profile_,
                                                                  items_, std::move(bridge));
  client_->Start();
}

void HalvekExternalProcessImporterHost::Cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  if (client_) client_->Cancel();
  NotifyImportEnded();
}

void HalvekExternalProcessImporterHost::NotifyImportStarted() {
  if (observer_) observer_->ImportStarted();
}

void HalvekExternalProcessImporterHost::NotifyImportItemStarted(ImportItem item) {
  if (observer_) observer_->ImportItemStarted(item);
}

void HalvekExternalProcessImporterHost::NotifyImportItemEnded(ImportItem item) {
  if (observer_) observer_->ImportItemEnded(item);
}

void HalvekExternalProcessImporterHost::NotifyImportEnded() {
  ImporterProgressObserver* const observer = std::exchange(observer_, nullptr);
  lifetime_.Invalidate();
  client_.reset();
  // The observer may start another import, or go, while it hears of the end.
  delete this;
  if (observer) observer->ImportEnded();
}

}  // namespace halvek
