#pragma once

#include <memory>

#include "halvek/browser/importer/importer_progress_observer.h"
#include "halvek/utility/importer/source_profile.h"
#include "platform/base/lifetime.h"

namespace ostrel {
class ProfileWriter;
}

namespace halvek {

class HalvekExternalProcessImporterClient;

// Runs one import in a process of its own and tells its observer how it goes. Made with new; it
// deletes itself once it has reported the end. On the UI thread.
class HalvekExternalProcessImporterHost {
 public:
  HalvekExternalProcessImporterHost() = default;
  HalvekExternalProcessImporterHost(const HalvekExternalProcessImporterHost&) = delete;
  HalvekExternalProcessImporterHost& operator=(const HalvekExternalProcessImporterHost&) = delete;

  // Null hears nothing more.
  void set_observer(ImporterProgressObserver* observer) { observer_ = observer; }

  // A Firefox profile that a running Firefox holds is not read: the writer is asked to tell the
  // user, and the import ends with nothing imported.
  void StartImportSettings(const SourceProfile& source_profile, uint16_t items,
                           std::shared_ptr<ostrel::ProfileWriter> writer);

  // Ends the import at once; the end is reported.
  void Cancel();

  std::weak_ptr<HalvekExternalProcessImporterHost> GetWeakPtr() { return lifetime_.Weak(this); }

  // From the bridge.
  void NotifyImportStarted();
  void NotifyImportItemStarted(ImportItem item);
  void NotifyImportItemEnded(ImportItem item);
  void NotifyImportEnded();

 private:
  ~HalvekExternalProcessImporterHost();

  void LaunchImportIfReady();
  void OnImportLockDialogEnd(bool is_continue);

  std::shared_ptr<ostrel::ProfileWriter> writer_;
  SourceProfile source_profile_;
  uint16_t items_ = kNone;
  ImporterProgressObserver* observer_ = nullptr;
  std::shared_ptr<HalvekExternalProcessImporterClient> client_;
  bool is_source_readable_ = true;
  bool cancelled_ = false;
  base::Lifetime lifetime_;
};

}  // namespace halvek
