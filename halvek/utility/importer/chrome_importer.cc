#include "halvek/utility/importer/chrome_importer.h"

#include "halvek/utility/importer/chrome_profile.h"
#include "halvek/utility/importer/external_process_importer_bridge.h"
#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/os/safe_storage.h"

namespace halvek {
namespace {

constexpr char kBookmarksFolderName[] = "Imported from Chrome";
// How the browser side names the visits of this family.
constexpr int kChromeVisitSource = 4;

// What the keyring files the secret under: Chromium by its name, the others as Chrome.
std::string KeyringApplication(const std::filesystem::path& profile) {
  return profile.parent_path().filename() == "chromium" ? "chromium" : "chrome";
}

}  // namespace

void ChromeImporter::StartImport(const SourceProfile& source_profile, uint16_t items,
                                 std::shared_ptr<HalvekExternalProcessImporterBridge> bridge) {
  bridge_ = std::move(bridge);
  source_path_ = source_profile.source_path;
  bridge_->NotifyStarted();
  for (const auto& [item, import] : {std::pair(kHistory, &ChromeImporter::ImportHistory),
                                     std::pair(kFavorites, &ChromeImporter::ImportBookmarks),
                                     std::pair(kCookies, &ChromeImporter::ImportCookies),
                                     std::pair(kPasswords, &ChromeImporter::ImportPasswords)}) {
    if (!(items & item) || cancelled()) continue;
    bridge_->NotifyItemStarted(item);
    if ((this->*import)()) bridge_->NotifyItemEnded(item);
  }
  bridge_->NotifyEnded();
}

bool ChromeImporter::ImportHistory() {
  if (!base::PathExists(source_path_ / "History")) return true;
  const auto rows = ReadChromeHistory(source_path_);
  if (!rows) return false;
  if (!rows->empty() && !cancelled()) bridge_->SetHistoryItems(*rows, kChromeVisitSource);
  return true;
}

bool ChromeImporter::ImportBookmarks() {
  if (!base::PathExists(source_path_ / "Bookmarks")) return true;
  const auto bookmarks = ReadChromeBookmarks(source_path_);
  if (!bookmarks) return false;
  if (!bookmarks->empty() && !cancelled()) bridge_->AddBookmarks(*bookmarks, kBookmarksFolderName);
  if (!base::PathExists(source_path_ / "Favicons")) return true;
  const auto favicons = ReadChromeFavicons(source_path_);
  if (!favicons) return false;
  if (!favicons->empty() && !cancelled()) bridge_->SetFavicons(*favicons);
  return true;
}

bool ChromeImporter::ImportCookies() {
  if (!base::PathExists(source_path_ / "Network" / "Cookies") &&
      !base::PathExists(source_path_ / "Cookies")) {
    return true;
  }
  const auto cookies = ReadChromeCookies(source_path_, Decryptor());
  if (!cookies) return false;
  if (!cookies->empty() && !cancelled()) bridge_->SendCookies(*cookies);
  return true;
}

bool ChromeImporter::ImportPasswords() {
  if (!base::PathExists(source_path_ / "Login Data")) return true;
  const auto forms = ReadChromeLogins(source_path_, Decryptor());
  if (!forms) {
    LOG(ERROR) << "LoginDatabase Init() failed";
    return false;
  }
  for (const PasswordForm& form : *forms) {
    if (cancelled()) break;
    bridge_->SetPasswordForm(form);
  }
  return true;
}

const ChromeValueDecryptor& ChromeImporter::Decryptor() {
  if (!decryptor_) decryptor_.emplace(os::LookUpBrowserSecret(KeyringApplication(source_path_)));
  return *decryptor_;
}

}  // namespace halvek
