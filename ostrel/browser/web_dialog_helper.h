#pragma once

#include "platform/content/file_chooser.h"

namespace content {
class WebContents;
}

namespace ostrel {

class NativeWindow;

// Shows file dialogs for a page, over its window if it has one.
class WebDialogHelper {
 public:
  WebDialogHelper(content::WebContents& page, NativeWindow* window)
      : page_(page), window_(window) {}

  // Open dialogs start in the folder last chosen in the page's context. The dialog may outlast the
  // helper; `done` is dropped when it outlasts the page.
  void RunFileChooser(const content::FileChooserParams& params, content::FileChooserCallback done);

 private:
  content::WebContents& page_;
  NativeWindow* const window_;
};

}  // namespace ostrel
