#pragma once

#include "platform/base/gurl.h"
#include "platform/extensions/extension.h"

namespace extensions {

// What the management API asks of the embedder. Of its operations only the icon URL is built
// here; enabling and the like go through the session's extensions object.
class OstrelManagementAPIDelegate {
 public:
  // "chrome://extension-icon/ID/SIZE/MATCH", with "?grayscale=true" when grey. Nothing serves it:
  // the engine keeps "chrome:" to itself.
  static GURL GetIconURL(const Extension& extension, int icon_size, int match_type, bool grayscale);
};

}  // namespace extensions
