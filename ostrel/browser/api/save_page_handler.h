#pragma once

#include <v8.h>

#include <filesystem>
#include <functional>

#include "platform/content/page_options.h"

namespace content {
class WebContents;
}

namespace ostrel::api {

// Saves a page for a script, and tells it how that went: null, or the Error "Fail to save page".
class SavePageHandler {
 public:
  using Callback = std::function<void(v8::Local<v8::Value> error)>;

  // False, and `done` never runs, when there is nothing to save to. Complete HTML keeps the
  // page's files in a folder beside the file, named for it without its extension and "_files".
  static bool Start(v8::Isolate* isolate, content::WebContents& page,
                    const std::filesystem::path& full_path, content::SavePageType type,
                    Callback done);
};

}  // namespace ostrel::api
