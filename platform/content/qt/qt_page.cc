/*
 * Logs the console messages of pages, with the engine's alias in a source turned back into the
 * public origin and other sources left as they are.
 */
#include "platform/content/qt/qt_page.h"

#include "platform/base/logging.h"
#include "platform/content/qt/engine_page.h"
#include "platform/content/qt/privileged_url.h"

namespace content {

void QtPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                      int line, const QString& source_id) {
  LOG(INFO) << "CONSOLE: \"" << message.toStdString()
            << "\", source: " << FromEngineUrl(source_id.toStdString()) << " (" << line << ")";
}

}  // namespace content
