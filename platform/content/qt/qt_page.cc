#include "platform/content/qt/qt_page.h"

#include "platform/base/logging.h"
#include "platform/content/qt/engine_page.h"
#include "platform/content/qt/privileged_url.h"

namespace content {

void QtPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                      int line, const QString& source_id) {
  page_.TellDelegate([level, text = message.toStdString(), line,
                      source = FromEngineUrl(source_id.toStdString())](auto& delegate) {
    const auto our_level = static_cast<WebContentsDelegate::ConsoleLevel>(level);
    if (delegate.AddMessageToConsole(our_level, text, line, source)) return;
    LOG(INFO) << "CONSOLE: \"" << text << "\", source: " << source << " (" << line << ")";
  });
}

}  // namespace content
