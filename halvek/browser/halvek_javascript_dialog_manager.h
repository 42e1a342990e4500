#pragma once

#include "platform/content/javascript_dialog_manager.h"

namespace halvek {

// Shows no dialog itself: each becomes an event on Node's `process`, with a function to answer it.
class HalvekJavaScriptDialogManager final : public content::JavaScriptDialogManager {
 public:
  static HalvekJavaScriptDialogManager& GetInstance();

  // content::JavaScriptDialogManager:
  void RunJavaScriptDialog(content::WebContents& page, const GURL& origin,
                           content::JavaScriptDialogType type, const std::string& message,
                           const std::string& default_prompt, DialogClosedCallback done) override;
  void RunBeforeUnloadDialog(content::WebContents& page, bool is_reload,
                             DialogClosedCallback done) override;
  void HandleJavaScriptDialog(content::WebContents& page, bool accept,
                              const std::string& prompt_override) override;
  void CancelDialogs(content::WebContents& page) override;
};

}  // namespace halvek
