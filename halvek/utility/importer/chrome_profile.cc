#include "halvek/utility/importer/chrome_profile.h"

#include <charconv>
#include <limits>
#include <map>

#include "halvek/browser/password_manager/login_database.h"
#include "halvek/utility/importer/chrome_cookies.h"
#include "halvek/utility/importer/source_copy.h"
#include "platform/base/files.h"
#include "platform/base/sql/database.h"
#include "platform/base/url_util.h"
#include "platform/base/values.h"

namespace halvek {
namespace {

constexpr size_t kMaxBookmarksFileSize = 64 << 20;
constexpr int kMaxFolderDepth = 100;
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
// Pages of one icon, and icons of one profile.
constexpr size_t kMaxIconPages = 10000;
constexpr size_t kMaxIcons = 100000;

int ClampToInt(int64_t value) {
  return static_cast<int>(
      std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A time that is no decimal integer counts as none.
int64_t ParseTime(const std::string& text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return ChromeTimeToUnixSeconds(value);
}

void ReadFolder(const base::Value& folder, const std::vector<std::string>& path, bool in_toolbar,
                int depth, std::vector<ImportedBookmark>& entries) {
  const base::Value& children = base::At(folder, "children");
  if (!children.is_array() || depth > kMaxFolderDepth) return;
  for (const base::Value& child : children) {
    if (!child.is_object()) continue;
    const auto text = [&](std::string_view key) {
      return base::Find<std::string>(child, key).value_or("");
    };
    const std::string type = text("type");
    ImportedBookmark entry{.in_toolbar = in_toolbar,
                           .path = path,
                           .title = text("name"),
                           .creation_time = ParseTime(text("date_added"))};
    if (type == "folder") {
      entry.is_folder = true;
      entries.push_back(entry);
      std::vector<std::string> inner = path;
      inner.push_back(entry.title);
      ReadFolder(child, inner, false, depth + 1, entries);
    } else if (type == "url") {
      entry.url = GURL(text("url"));
      entries.push_back(std::move(entry));
    }
  }
}

}  // namespace

std::optional<std::vector<ImportedHistoryRow>> ReadChromeHistory(
    const std::filesystem::path& profile) {
  std::optional<SourceCopy> copy = SourceCopy::Make(profile / "History");
  if (!copy) return std::nullopt;
  auto database = sql::Database::Open(copy->path(), sql::Database::Mode::kReadOnly);
  if (!database) return std::nullopt;
  auto select = database->Prepare(
      "SELECT url, title, last_visit_time, typed_count, visit_count FROM urls WHERE hidden = 0");
  if (!select) return std::nullopt;
  std::vector<ImportedHistoryRow> rows;
  while (select->Step()) {
    rows.push_back({.url = GURL(select->ColumnText(0)),
                    .title = select->ColumnText(1),
                    .visit_count = ClampToInt(select->ColumnInt64(4)),
                    .typed_count = ClampToInt(select->ColumnInt64(3)),
                    .last_visit = ChromeTimeToUnixSeconds(select->ColumnInt64(2))});
  }
  if (!select->succeeded()) return std::nullopt;
  return rows;
}

std::optional<std::vector<ImportedBookmark>> ReadChromeBookmarks(
    const std::filesystem::path& profile) {
  const base::ReadFileResult read = base::ReadFile(profile / "Bookmarks", kMaxBookmarksFileSize);
  if (!read.contents) return std::nullopt;
  const std::optional<base::Value> root = base::ParseJson(*read.contents);
  if (!root || !root->is_object()) return std::nullopt;
  std::vector<ImportedBookmark> entries;
  const base::Value& roots = base::At(*root, "roots");
  for (const auto& [key, in_toolbar] :
       {std::pair("bookmark_bar", true), std::pair("other", false)}) {
    const base::Value& folder = base::At(roots, key);
    if (!folder.is_object()) continue;
    ReadFolder(folder, {base::Find<std::string>(folder, "name").value_or("")}, in_toolbar, 0,
               entries);
  }
  return entries;
}

std::optional<std::vector<ImportedFavicon>> ReadChromeFavicons(
    const std::filesystem::path& profile) {
  std::optional<SourceCopy> copy = SourceCopy::Make(profile / "Favicons");
  if (!copy) return std::nullopt;
  auto database = sql::Database::Open(copy->path(), sql::Database::Mode::kReadOnly);
  if (!database) return std::nullopt;
  auto mappings = database->Prepare("SELECT icon_id, page_url FROM icon_mapping;");
  auto icon = database->Prepare("SELECT url FROM favicons WHERE id = ?;");
  if (!mappings || !icon) return std::nullopt;
  std::map<int64_t, std::set<GURL>> pages_by_icon;
  while (mappings->Step()) {
    std::set<GURL>& pages = pages_by_icon[mappings->ColumnInt64(0)];
    if (pages.size() < kMaxIconPages) pages.insert(GURL(mappings->ColumnText(1)));
    if (pages_by_icon.size() > kMaxIcons) break;
  }
  if (!mappings->succeeded()) return std::nullopt;

  std::vector<ImportedFavicon> favicons;
  for (auto& [id, pages] : pages_by_icon) {
    icon->Reset();
    icon->BindInt64(0, id);
    if (!icon->Step()) {
      if (!icon->succeeded()) return std::nullopt;
      continue;
    }
    const GURL url(icon->ColumnText(0));
    if (!url.is_valid()) continue;
    ImportedFavicon favicon{.urls = std::move(pages)};
    if (url.SchemeIs("data")) {
      const std::optional<base::DataURL> data = base::ParseDataURL(url);
      if (!data || !data->data.starts_with(kPngSignature)) continue;
      favicon.png_data = data->data;
    } else {
      favicon.favicon_url = url;
    }
    favicons.push_back(std::move(favicon));
  }
  return favicons;
}

std::optional<std::vector<PasswordForm>> ReadChromeLogins(const std::filesystem::path& profile,
                                                          const ChromeValueDecryptor& decryptor) {
  std::optional<SourceCopy> copy = SourceCopy::Make(profile / "Login Data");
  if (!copy) return std::nullopt;
  auto logins = LoginDatabase::OpenForReading(
      copy->path(), [&](std::string_view sealed) { return decryptor.Decrypt(sealed, {}, false); });
  if (!logins) return std::nullopt;
  std::optional<std::vector<PasswordForm>> saved =
      logins->GetLogins(LoginDatabase::Kind::kAutofillable);
  std::optional<std::vector<PasswordForm>> never =
      logins->GetLogins(LoginDatabase::Kind::kBlacklisted);
  if (!saved && !never) return std::nullopt;
  std::vector<PasswordForm> forms = saved.value_or(std::vector<PasswordForm>());
  for (PasswordForm& form : never.value_or(std::vector<PasswordForm>()))
    forms.push_back(std::move(form));
  return forms;
}

}  // namespace halvek
