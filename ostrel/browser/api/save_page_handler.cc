/*
 * Starts a page save and turns its yes-or-no result into the value that a script's callback takes.
 */
#include "ostrel/browser/api/save_page_handler.h"

#include "platform/content/web_contents.h"
#include "vexbind/converter.h"

namespace ostrel::api {

bool SavePageHandler::Start(v8::Isolate* isolate, content::WebContents& page,
                            const std::filesystem::path& full_path, content::SavePageType type,
                            Callback done) {
  // "/tmp/" has no file name and is refused here; "/tmp/a.html" goes on to the engine.
  if (full_path.empty() || !full_path.has_filename()) return false;
  page.SavePage(full_path, type, [isolate, done = std::move(done)](bool saved) {
    const v8::HandleScope handles(isolate);
    if (saved) return done(v8::Null(isolate));
    done(v8::Exception::Error(vexbind::StringToV8(isolate, "Fail to save page")));
  });
  return true;
}

}  // namespace ostrel::api
