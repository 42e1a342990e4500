#include "halvek/utility/importer/firefox_profile.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "halvek/utility/importer/firefox_formats.h"
#include "halvek/utility/importer/source_copy.h"
#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/sql/database.h"
#include "platform/base/strings.h"
#include "platform/ui/image.h"

namespace halvek {
namespace {

constexpr size_t kMaxPrefsFileSize = 16 << 20;
constexpr int kMaxFolderDepth = 100;
constexpr size_t kMaxBookmarks = 1000000;
// Icons narrower than this look blurred when drawn as favicons.
constexpr int64_t kFaviconWidth = 16;

// Bookmark types of "moz_bookmarks"; separators (3) and older kinds are left out.
constexpr int64_t kTypeBookmark = 1;
constexpr int64_t kTypeFolder = 2;

int ClampToInt(int64_t value) {
  return static_cast<int>(
      std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Firefox counts microseconds since 1970.
int64_t ToUnixSeconds(int64_t microseconds) { return microseconds / 1000000; }

std::unique_ptr<sql::Database> OpenCopy(const SourceCopy& copy) {
  return sql::Database::Open(copy.path(), sql::Database::Mode::kReadOnly);
}

bool Contains(const std::vector<std::string>& columns, std::string_view name) {
  return std::ranges::find(columns, name) != columns.end();
}

// The column when the table has it, else a stand-in.
std::string ColumnOr(const std::vector<std::string>& columns, std::string_view name,
                     std::string_view otherwise) {
  return std::string(Contains(columns, name) ? name : otherwise);
}

bool IsHistoryUrl(const GURL& url) {
  return url.is_valid() && (url.SchemeIsHTTPOrHTTPS() || url.SchemeIs("ftp"));
}

// The folders "toolbar", "menu" and "unfiled", in that order, by id; those a profile lacks are -1.
std::optional<std::vector<int64_t>> FindRoots(sql::Database& places) {
  constexpr std::pair<std::string_view, std::string_view> kRoots[] = {
      {"toolbar", "toolbar_____"}, {"menu", "menu________"}, {"unfiled", "unfiled_____"}};
  // Older profiles name the roots in a table of their own; newer ones by well-known guids.
  const bool by_table = places.DoesTableExist("moz_bookmarks_roots");
  auto select =
      by_table ? places.Prepare("SELECT folder_id FROM moz_bookmarks_roots WHERE root_name = ?")
               : places.Prepare("SELECT id FROM moz_bookmarks WHERE guid = ?");
  if (!select) return std::nullopt;
  std::vector<int64_t> roots;
  for (const auto& [name, guid] : kRoots) {
    select->Reset();
    select->BindText(0, by_table ? name : guid);
    roots.push_back(select->Step() ? select->ColumnInt64(0) : -1);
    if (!select->succeeded()) return std::nullopt;
  }
  return roots;
}

// Livemarks of older profiles: folders that a feed fills.
std::unordered_set<int64_t> FindLivemarks(sql::Database& places) {
  std::unordered_set<int64_t> livemarks;
  if (!places.DoesTableExist("moz_items_annos")) return livemarks;
  auto select = places.Prepare(
      "SELECT a.item_id FROM moz_items_annos a JOIN moz_anno_attributes n "
      "ON n.id = a.anno_attribute_id WHERE n.name = 'livemark/feedURI'");
  while (select && select->Step()) livemarks.insert(select->ColumnInt64(0));
  return livemarks;
}

struct BookmarkRow {
  int64_t id = 0;
  int64_t type = 0;
  std::string title;
  int64_t date_added = 0;
  std::string url;
};

class BookmarkTree {
 public:
  // Nothing when the table cannot be read.
  static std::optional<BookmarkTree> Read(sql::Database& places) {
    auto select = places.Prepare(
        "SELECT b.id, b.type, b.parent, b.title, b.dateAdded, p.url FROM moz_bookmarks b "
        "LEFT JOIN moz_places p ON p.id = b.fk ORDER BY b.parent, b.position, b.id");
    if (!select) return std::nullopt;
    BookmarkTree tree;
    tree.livemarks_ = FindLivemarks(places);
    size_t count = 0;
    while (select->Step()) {
      if (++count > kMaxBookmarks) {
        LOG(WARNING) << "Firefox bookmarks beyond " << kMaxBookmarks << " are left out";
        break;
      }
      BookmarkRow row{.id = select->ColumnInt64(0),
                      .type = select->ColumnInt64(1),
                      .title = select->ColumnText(3),
                      .date_added = select->ColumnInt64(4),
                      .url = select->ColumnText(5)};
      if (row.type == kTypeFolder) tree.titles_.emplace(row.id, row.title);
      tree.children_[select->ColumnInt64(2)].push_back(std::move(row));
    }
    if (!select->succeeded()) return std::nullopt;
    return tree;
  }

  // What lies below the folder, each folder before what it holds. A damaged table may make a
  // folder its own ancestor: each folder is entered once.
  void Walk(int64_t folder, const std::vector<std::string>& path, bool in_toolbar, int depth,
            std::vector<ImportedBookmark>& entries) {
    const auto children = children_.find(folder);
    if (children == children_.end() || depth > kMaxFolderDepth || !entered_.insert(folder).second)
      return;
    for (const BookmarkRow& child : children->second) {
      if (entries.size() >= kMaxBookmarks) return;
      ImportedBookmark entry{.in_toolbar = in_toolbar,
                             .path = path,
                             .title = child.title,
                             .creation_time = ToUnixSeconds(child.date_added)};
      if (child.type == kTypeFolder && !livemarks_.contains(child.id)) {
        entry.is_folder = true;
        entries.push_back(entry);
        std::vector<std::string> inner = path;
        inner.push_back(child.title);
        Walk(child.id, inner, false, depth + 1, entries);
      } else if (child.type == kTypeBookmark) {
        entry.url = GURL(child.url);
        // Queries are "place:" URLs, which mean nothing elsewhere.
        if (entry.url.is_valid() && !entry.url.SchemeIs("place")) entries.push_back(entry);
      }
    }
  }

  std::string TitleOf(int64_t folder) const {
    const auto found = titles_.find(folder);
    return found == titles_.end() ? "" : found->second;
  }

 private:
  std::unordered_map<int64_t, std::vector<BookmarkRow>> children_;
  std::unordered_map<int64_t, std::string> titles_;
  std::unordered_set<int64_t> livemarks_;
  std::unordered_set<int64_t> entered_;
};

// One picture of an icon: Firefox keeps several sizes of each.
struct IconChoice {
  int64_t id = 0;
  std::string url;
  int64_t width = 0;

  // The smallest that is wide enough, else the widest.
  bool IsBetterThan(const IconChoice& other) const {
    const bool wide = width >= kFaviconWidth, other_wide = other.width >= kFaviconWidth;
    if (wide != other_wide) return wide;
    return wide ? width < other.width : width > other.width;
  }
};

std::string ToPng(std::string_view bytes) {
  gfx::Image image;
  if (!image.AddRepresentation(bytes, 1)) return {};
  return image.ToPng();
}

// `choices` holds one icon per page; `data` selects the picture of an icon by its id.
std::vector<ImportedFavicon> CollectFavicons(const std::map<GURL, IconChoice>& choices,
                                             sql::Statement& data) {
  std::map<std::string, ImportedFavicon> by_icon;
  for (const auto& [page, icon] : choices) {
    const GURL url(icon.url);
    // An icon that was set from a picture has no address to fetch it from: its picture goes.
    const bool has_address = url.SchemeIsHTTPOrHTTPS();
    const std::string key = has_address ? url.spec() : "#" + std::to_string(icon.id);
    auto [found, added] = by_icon.try_emplace(key);
    if (added) {
      if (has_address) {
        found->second.favicon_url = url;
      } else {
        data.Reset();
        data.BindInt64(0, icon.id);
        found->second.png_data = data.Step() ? ToPng(data.ColumnBlob(0)) : "";
      }
    }
    found->second.urls.insert(page);
  }
  std::vector<ImportedFavicon> favicons;
  for (auto& [key, favicon] : by_icon) {
    if (!favicon.favicon_url.is_empty() || !favicon.png_data.empty())
      favicons.push_back(std::move(favicon));
  }
  return favicons;
}

// The icons of `pages` from today's "favicons.sqlite".
std::optional<std::vector<ImportedFavicon>> ReadFaviconsDatabase(
    const std::filesystem::path& profile, const std::set<GURL>& pages) {
  std::optional<SourceCopy> copy = SourceCopy::Make(profile / "favicons.sqlite");
  if (!copy) return std::nullopt;
  auto database = OpenCopy(*copy);
  if (!database) return std::nullopt;
  auto select = database->Prepare(
      "SELECT p.page_url, i.id, i.icon_url, i.width FROM moz_icons_to_pages m "
      "JOIN moz_pages_w_icons p ON p.id = m.page_id JOIN moz_icons i ON i.id = m.icon_id");
  auto data = database->Prepare("SELECT data FROM moz_icons WHERE id = ?");
  if (!select || !data) return std::nullopt;
  std::map<GURL, IconChoice> choices;
  while (select->Step()) {
    const GURL page(select->ColumnText(0));
    if (!pages.contains(page)) continue;
    const IconChoice icon{.id = select->ColumnInt64(1),
                          .url = select->ColumnText(2),
                          .width = select->ColumnInt64(3)};
    auto [found, added] = choices.try_emplace(page, icon);
    if (!added && icon.IsBetterThan(found->second)) found->second = icon;
  }
  if (!select->succeeded()) return std::nullopt;

  // A site's own "/favicon.ico" serves every page of its origin that names no icon, and is kept
  // once for the origin rather than for each page.
  std::map<GURL, IconChoice> roots;
  auto root_icons = database->Prepare("SELECT id, icon_url, width FROM moz_icons WHERE root = 1");
  while (root_icons && root_icons->Step()) {
    const IconChoice icon{.id = root_icons->ColumnInt64(0),
                          .url = root_icons->ColumnText(1),
                          .width = root_icons->ColumnInt64(2)};
    auto [found, added] = roots.try_emplace(GURL(icon.url).GetOrigin(), icon);
    if (!added && icon.IsBetterThan(found->second)) found->second = icon;
  }
  for (const GURL& page : pages) {
    const auto root = roots.find(page.GetOrigin());
    if (root != roots.end()) choices.try_emplace(page, root->second);
  }
  return CollectFavicons(choices, *data);
}

// The icons of `pages` from an older "places.sqlite", one for each page.
std::vector<ImportedFavicon> ReadOlderFavicons(sql::Database& places, const std::set<GURL>& pages) {
  auto select = places.Prepare(
      "SELECT p.url, f.id, f.url FROM moz_places p JOIN moz_favicons f ON f.id = p.favicon_id");
  auto data = places.Prepare("SELECT data FROM moz_favicons WHERE id = ?");
  if (!select || !data) return {};
  std::map<GURL, IconChoice> choices;
  while (select->Step()) {
    const GURL page(select->ColumnText(0));
    if (pages.contains(page))
      choices.try_emplace(page, IconChoice{select->ColumnInt64(1), select->ColumnText(2)});
  }
  return CollectFavicons(choices, *data);
}

}  // namespace

std::optional<GURL> ReadFirefoxHomePage(const std::filesystem::path& profile) {
  std::optional<std::string> pages;
  for (const char* name : {"user.js", "prefs.js"}) {
    const base::ReadFileResult read = base::ReadFile(profile / name, kMaxPrefsFileSize);
    if (read.contents) pages = FindFirefoxStringPref(*read.contents, "browser.startup.homepage");
    if (pages) break;
  }
  if (!pages) return std::nullopt;
  const GURL first(base::TrimWhitespace(std::string_view(*pages).substr(0, pages->find('|'))));
  if (!first.is_valid() || !first.SchemeIsHTTPOrHTTPS()) return std::nullopt;
  return first;
}

std::optional<std::vector<ImportedHistoryRow>> ReadFirefoxHistory(
    const std::filesystem::path& profile) {
  std::optional<SourceCopy> copy = SourceCopy::Make(profile / "places.sqlite");
  if (!copy) return std::nullopt;
  auto database = OpenCopy(*copy);
  if (!database) return std::nullopt;
  // Older profiles keep each visit's time only with the visit.
  const std::string last_visit = ColumnOr(
      database->ColumnNames("moz_places"), "last_visit_date",
      "(SELECT MAX(visit_date) FROM moz_historyvisits v WHERE v.place_id = moz_places.id)");
  auto select = database->Prepare("SELECT url, title, visit_count, typed, " + last_visit +
                                  " FROM moz_places WHERE hidden = 0 AND visit_count > 0");
  if (!select) return std::nullopt;
  std::vector<ImportedHistoryRow> rows;
  while (select->Step()) {
    ImportedHistoryRow row{.url = GURL(select->ColumnText(0)),
                           .title = select->ColumnText(1),
                           .visit_count = ClampToInt(select->ColumnInt64(2)),
                           .typed_count = ClampToInt(select->ColumnInt64(3)),
                           .last_visit = ToUnixSeconds(select->ColumnInt64(4))};
    if (IsHistoryUrl(row.url)) rows.push_back(std::move(row));
  }
  if (!select->succeeded()) return std::nullopt;
  return rows;
}

std::optional<FirefoxBookmarks> ReadFirefoxBookmarks(const std::filesystem::path& profile) {
  std::optional<SourceCopy> copy = SourceCopy::Make(profile / "places.sqlite");
  if (!copy) return std::nullopt;
  auto database = OpenCopy(*copy);
  if (!database) return std::nullopt;
  const std::optional<std::vector<int64_t>> roots = FindRoots(*database);
  std::optional<BookmarkTree> tree = roots ? BookmarkTree::Read(*database) : std::nullopt;
  if (!tree) return std::nullopt;

  FirefoxBookmarks bookmarks;
  for (size_t index = 0; index < roots->size(); ++index) {
    const int64_t root = (*roots)[index];
    if (root >= 0) tree->Walk(root, {tree->TitleOf(root)}, index == 0, 0, bookmarks.bookmarks);
  }

  std::set<GURL> pages;
  for (const ImportedBookmark& bookmark : bookmarks.bookmarks) {
    if (!bookmark.is_folder) pages.insert(bookmark.url);
  }
  if (pages.empty()) return bookmarks;
  // A profile that has moved its icons to their own file may still hold the old table.
  std::optional<std::vector<ImportedFavicon>> favicons = ReadFaviconsDatabase(profile, pages);
  bookmarks.favicons = favicons ? std::move(*favicons) : ReadOlderFavicons(*database, pages);
  return bookmarks;
}

std::optional<std::vector<ImportedAutofillEntry>> ReadFirefoxFormHistory(
    const std::filesystem::path& profile) {
  std::optional<SourceCopy> copy = SourceCopy::Make(profile / "formhistory.sqlite");
  if (!copy) return std::nullopt;
  auto database = OpenCopy(*copy);
  if (!database) return std::nullopt;
  // The first versions kept no counts and no times.
  const std::vector<std::string> columns = database->ColumnNames("moz_formhistory");
  auto select =
      database->Prepare("SELECT fieldname, value, " + ColumnOr(columns, "timesUsed", "0") + ", " +
                        ColumnOr(columns, "firstUsed", "0") + ", " +
                        ColumnOr(columns, "lastUsed", "0") + " FROM moz_formhistory");
  if (!select) return std::nullopt;
  std::vector<ImportedAutofillEntry> entries;
  while (select->Step()) {
    ImportedAutofillEntry entry{.name = select->ColumnText(0),
                                .value = select->ColumnText(1),
                                .times_used = ClampToInt(select->ColumnInt64(2)),
                                .first_used = ToUnixSeconds(select->ColumnInt64(3)),
                                .last_used = ToUnixSeconds(select->ColumnInt64(4))};
    if (!entry.name.empty() && !entry.value.empty()) entries.push_back(std::move(entry));
  }
  if (!select->succeeded()) return std::nullopt;
  return entries;
}

}  // namespace halvek
