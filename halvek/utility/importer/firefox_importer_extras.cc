#include "halvek/utility/importer/firefox_importer_extras.h"

#include "halvek/utility/importer/external_process_importer_bridge.h"
#include "halvek/utility/importer/firefox_cookies.h"
#include "platform/base/files.h"

namespace halvek {

void FirefoxImporterExtras::StartImport(
    const SourceProfile& source_profile, uint16_t items,
    std::shared_ptr<HalvekExternalProcessImporterBridge> bridge) {
  FirefoxImporter::StartImport(source_profile, items, bridge);
  bridge_ = std::move(bridge);
  profile_path_ = source_profile.source_path;
  if ((items & kCookies) && !cancelled()) {
    bridge_->NotifyItemStarted(kCookies);
    if (ImportCookies()) bridge_->NotifyItemEnded(kCookies);
  }
  if ((items & kPasswords) && !cancelled()) {
    if (ImportNeverSaveSites() && passwords_readable()) bridge_->NotifyItemEnded(kPasswords);
  }
  bridge_->NotifyEnded();
}

bool FirefoxImporterExtras::ImportCookies() {
  if (!base::PathExists(profile_path_ / "cookies.sqlite")) return true;
  const auto cookies = ReadFirefoxCookies(profile_path_);
  if (!cookies) return false;
  if (!cookies->empty() && !cancelled()) bridge_->SendCookies(*cookies);
  return true;
}

bool FirefoxImporterExtras::ImportNeverSaveSites() {
  if (!base::PathExists(profile_path_ / "permissions.sqlite")) return true;
  const auto forms = ReadFirefoxNeverSaveSites(profile_path_);
  if (!forms) return false;
  if (cancelled()) return true;
  for (const PasswordForm& form : *forms) bridge_->SetPasswordForm(form);
  return true;
}

}  // namespace halvek
