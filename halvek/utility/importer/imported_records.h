#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/base/gurl.h"

namespace halvek {

// Times are seconds since 1970-01-01 UTC; 0 for none.
struct ImportedHistoryRow {
  GURL url;
  std::string title;
  int visit_count = 0;
  int typed_count = 0;
  int64_t last_visit = 0;
  bool hidden = false;
};

struct ImportedBookmark {
  bool in_toolbar = false;
  bool is_folder = false;
  GURL url;
  // The folders it is in, the outermost first.
  std::vector<std::string> path;
  std::string title;
  int64_t creation_time = 0;
};

// An icon of bookmarked pages: either its URL, or its picture as PNG for one that has no URL of
// its own.
struct ImportedFavicon {
  GURL favicon_url;
  std::string png_data;
  std::set<GURL> urls;
};

// A value that the user typed into a field of that name.
struct ImportedAutofillEntry {
  std::string name;
  std::string value;
  int times_used = 0;
  int64_t first_used = 0;
  int64_t last_used = 0;
};

}  // namespace halvek
