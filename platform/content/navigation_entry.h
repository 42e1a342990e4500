#pragma once

#include <string>

#include "platform/base/gurl.h"

namespace content {

// How a navigation came about.
enum class PageTransition {
  kLink,
  kAutoSubframe,
  kManualSubframe,
  kAutoToplevel,
  kFormSubmit,
  kReload,
};

enum class PageType { kNormal, kError };

// One step of a page's history.
struct NavigationEntry {
  int unique_id = 0;
  PageType page_type = PageType::kNormal;
  GURL url;
  bool is_view_source = false;
  GURL original_request_url;
  GURL referrer;
  std::string title;
  PageTransition transition = PageTransition::kLink;
  bool has_post_data = false;
  bool is_overriding_user_agent = false;
  double timestamp = 0;  // Of the last visit, in seconds since the Unix epoch.
  int http_status_code = 0;
  std::string extra_headers;

  GURL GetVirtualURL() const { return is_view_source ? GURL("view-source:" + url.spec()) : url; }
  // The title or, for want of one, a short form of the URL.
  std::string GetTitleForDisplay() const;
};

struct LoadCommittedDetails {
  GURL url;
  bool is_same_document = false;
  bool did_replace_entry = false;
};

}  // namespace content
