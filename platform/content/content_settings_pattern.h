#pragma once

#include <string_view>

#include "platform/base/gurl.h"

namespace content {

// Whether `url` fits a pattern of a content-settings rule:
//
//   *                              everything
//   [scheme://][[*.]]host[:port]   any part may be "*"; "[*.]" takes in the host's subdomains
//   file:///path   file:///*       one file, or all
//
// Any other text matches nothing.
bool MatchesContentSettingsPattern(std::string_view pattern, const GURL& url);

// Whether `pattern` is of that form, and so can match anything.
bool IsValidContentSettingsPattern(std::string_view pattern);

// Higher for a pattern that says more: of two that match, the higher is meant.
int ContentSettingsPatternPrecedence(std::string_view pattern);

}  // namespace content
