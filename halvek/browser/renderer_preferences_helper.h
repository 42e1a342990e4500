#pragma once

#include <string_view>

#include "platform/content/web_contents_observer.h"

namespace halvek {

// Gives each new renderer of a page the languages that the browser client accepts.
class RendererPreferencesHelper : private content::WebContentsObserver {
 public:
  static constexpr std::string_view kUserDataKey = "RendererPreferencesHelper";

  explicit RendererPreferencesHelper(content::WebContents& page);

 private:
  // content::WebContentsObserver:
  void RenderViewCreated(int process_id) override { Apply(); }

  void Apply();
};

}  // namespace halvek
