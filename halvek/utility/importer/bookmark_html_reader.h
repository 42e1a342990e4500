#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "halvek/utility/importer/imported_records.h"

namespace halvek {

// The bookmarks of a file in the format that browsers export ("NETSCAPE-Bookmark-file-1"), depth
// first, each folder before what it holds. Those in the folder marked as the toolbar are in the
// toolbar, with paths from below it. Nothing for a file of another kind. Folders deeper than a
// hundred, and entries beyond a million, are left out. The icons of the links, one for each
// picture or icon URL, go to `favicons` when given: those of an ICON attribute only when it is a
// PNG picture.
std::optional<std::vector<ImportedBookmark>> ParseBookmarksHtml(
    std::string_view html, std::vector<ImportedFavicon>* favicons = nullptr);

}  // namespace halvek
