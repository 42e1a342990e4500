#pragma once

#include "platform/content/file_chooser.h"

namespace content {
class WebContents;
}

namespace ostrel {

class NativeWindow;

// Shows a file dialog for `page`, over `window` if there is one. Open dialogs start in the folder
// last chosen in the page's context. `done` is dropped when the page goes first.
void RunFileChooser(content::WebContents& page, NativeWindow* window,
                    const content::FileChooserParams& params, content::FileChooserCallback done);

}  // namespace ostrel
