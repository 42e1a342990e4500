#include "halvek/utility/importer/firefox_importer.h"

#include "halvek/utility/importer/external_process_importer_bridge.h"

namespace halvek {

void FirefoxImporter::StartImport(const SourceProfile& source_profile, uint16_t items,
                                  std::shared_ptr<HalvekExternalProcessImporterBridge> bridge) {
  bridge_ = std::move(bridge);
  source_path_ = source_profile.source_path;
  app_path_ = source_profile.app_path;
  bridge_->NotifyStarted();

  // TODO(firefox-readers): the home page (32), history (1), bookmarks with their favicons (2)
  // and form history (64) come here, in that order around the passwords, each between its item's
  // start and end, from the readers of firefox_profile.h. Until those are built these items are
  // not offered as imported: they get no notifications at all. Search engines (16) are dropped by
  // the browser, so they are not read.

  if ((items & kPasswords) && !cancelled()) {
    bridge_->NotifyItemStarted(kPasswords);
    // TODO(firefox-readers): the saved logins (ReadFirefoxLogins) come here; a profile whose logins
    // cannot be read clears passwords_readable_.
  }
}

}  // namespace halvek
