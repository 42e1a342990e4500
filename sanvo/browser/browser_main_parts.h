#pragma once

#include "platform/content/browser_main_parts.h"

namespace sanvo {

// The toolkit brings its own resources, fonts, cursors and screens, so the library has no step to
// add to the engine's.
using BrowserMainParts = content::BrowserMainParts;

}  // namespace sanvo
