#pragma once

#include <functional>
#include <string>

#include "platform/base/gurl.h"

namespace content {

class WebContents;

enum class JavaScriptDialogType { kAlert, kConfirm, kPrompt };

// Answers the dialogs of pages. A page waits for its answer; nothing else does.
class JavaScriptDialogManager {
 public:
  // Only the first call counts, and none after the dialog has ended in another way.
  using DialogClosedCallback = std::function<void(bool success, const std::string& user_input)>;

  // `origin` is that of the frame that asks.
  virtual void RunJavaScriptDialog(WebContents& page, const GURL& origin, JavaScriptDialogType type,
                                   const std::string& message, const std::string& default_prompt,
                                   DialogClosedCallback done) = 0;
  // Success leaves the page.
  virtual void RunBeforeUnloadDialog(WebContents& page, bool is_reload,
                                     DialogClosedCallback done) = 0;

  // A debugger has answered the page's dialog.
  virtual void HandleJavaScriptDialog(WebContents& page, bool accept,
                                      const std::string& prompt_override) = 0;
  // The page no longer waits for its dialog.
  virtual void CancelDialogs(WebContents& page) = 0;

 protected:
  ~JavaScriptDialogManager() = default;
};

}  // namespace content
