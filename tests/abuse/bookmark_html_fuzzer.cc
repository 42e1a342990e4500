#include "halvek/utility/importer/bookmark_html_reader.h"
#include "platform/base/logging.h"

// Any bytes: whatever comes out is whole, within the bounds, and its URLs are valid.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  std::vector<halvek::ImportedFavicon> favicons;
  const auto bookmarks = halvek::ParseBookmarksHtml(std::string_view(data, size), &favicons);
  if (!bookmarks) return 0;
  for (const halvek::ImportedFavicon& favicon : favicons) {
    CHECK(!favicon.urls.empty());
    CHECK(favicon.favicon_url.is_valid() != !favicon.png_data.empty());
  }
  for (const halvek::ImportedBookmark& bookmark : *bookmarks) {
    CHECK(bookmark.path.size() < 100);
    CHECK(bookmark.is_folder ? bookmark.url.is_empty() : bookmark.url.is_valid());
  }
  return 0;
}
