#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "halvek/browser/password_manager/password_form.h"
#include "halvek/utility/importer/imported_records.h"

// What a Firefox profile folder holds besides its cookies and never-save sites. Every reader takes
// a private copy of the files it needs (SourceCopy), so the profile stays byte-identical, and gives
// nothing when its file is missing or cannot be read: an unreadable file is never an empty one.
namespace halvek {

// The first page of "browser.startup.homepage" in "prefs.js" (or "user.js", which wins), when
// that is an http or https URL.
std::optional<GURL> ReadFirefoxHomePage(const std::filesystem::path& profile);

// The visited pages of "places.sqlite" that a user would see in the history: http, https and ftp
// pages that are not hidden, with their last visit.
std::optional<std::vector<ImportedHistoryRow>> ReadFirefoxHistory(
    const std::filesystem::path& profile);

struct FirefoxBookmarks {
  // Depth first, each folder before what it holds; the toolbar's own children are in the toolbar.
  std::vector<ImportedBookmark> bookmarks;
  // The icons of the bookmarked pages, from "favicons.sqlite" or, in older profiles, from
  // "places.sqlite".
  std::vector<ImportedFavicon> favicons;
};

// The bookmarks of the toolbar, the menu and the other bookmarks of "places.sqlite". Separators,
// queries ("place:" URLs) and livemarks are left out.
std::optional<FirefoxBookmarks> ReadFirefoxBookmarks(const std::filesystem::path& profile);

// The saved logins of "logins.json" (or, in older profiles, "signons.sqlite"), opened with the
// profile's own key database through NSS, and never with a primary password: a profile that has
// one gives nothing. Sites never to save are read by ReadFirefoxNeverSaveSites.
std::optional<std::vector<PasswordForm>> ReadFirefoxLogins(const std::filesystem::path& profile);

// What was typed into forms, from "formhistory.sqlite".
std::optional<std::vector<ImportedAutofillEntry>> ReadFirefoxFormHistory(
    const std::filesystem::path& profile);

}  // namespace halvek
