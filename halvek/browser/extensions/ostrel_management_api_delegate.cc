/*
 * Builds the address of an extension's icon and ends the process if the result is not a valid URL.
 */
#include "halvek/browser/extensions/ostrel_management_api_delegate.h"

#include "platform/base/logging.h"
#include "platform/base/strings.h"

namespace extensions {

GURL OstrelManagementAPIDelegate::GetIconURL(const Extension& extension, int icon_size,
                                             int match_type, bool grayscale) {
  // Id "abc", size 32, match 1 and grey give "abc/32/1?grayscale=true" after the prefix.
  const GURL url(base::StringPrintf("%s%s/%d/%d%s", "chrome://extension-icon/",
                                    extension.id.c_str(), icon_size, match_type,
                                    grayscale ? "?grayscale=true" : ""));
  CHECK(url.is_valid());
  return url;
}

}  // namespace extensions
