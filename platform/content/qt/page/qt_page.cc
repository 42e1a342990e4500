/*
 * Copies each console message of a page into the program's own log at INFO, whatever its level,
 * with the source address passed through FromEngineUrl before it is printed.
 */
#include "platform/content/qt/page/qt_page.h"

#include "platform/base/logging.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/privileged/privileged_url.h"

namespace content {

void QtPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                      int line, const QString& source_id) {
  LOG(INFO) << "CONSOLE: \"" << message.toStdString()
            << "\", source: " << FromEngineUrl(source_id.toStdString()) << " (" << line << ")";
}

}  // namespace content
