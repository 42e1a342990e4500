#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "halvek/browser/password_manager/password_form.h"
#include "halvek/utility/importer/imported_records.h"

namespace halvek {

// The visible history of a profile folder of the Chromium family, read from a private copy of
// "History". Nothing when it is missing or cannot be read.
std::optional<std::vector<ImportedHistoryRow>> ReadChromeHistory(
    const std::filesystem::path& profile);

// The bookmark bar's and the other bookmarks of "Bookmarks", depth first, each folder before what
// it holds. Only the bar's own children are in the toolbar. Nothing when the file is missing or
// is no such object; an entry of an unknown type is left out with all beneath it.
std::optional<std::vector<ImportedBookmark>> ReadChromeBookmarks(
    const std::filesystem::path& profile);

// The icons of the pages in "Favicons": each by its URL, or, for one that the profile keeps as a
// "data:" URL, by its PNG picture. Icons of another kind of picture are left out. Nothing when
// the file is missing or cannot be read.
std::optional<std::vector<ImportedFavicon>> ReadChromeFavicons(
    const std::filesystem::path& profile);

class ChromeValueDecryptor;

// The saved logins of "Login Data", then the sites never to save. Nothing when the file is
// missing or is no login database.
std::optional<std::vector<PasswordForm>> ReadChromeLogins(const std::filesystem::path& profile,
                                                          const ChromeValueDecryptor& decryptor);

}  // namespace halvek
