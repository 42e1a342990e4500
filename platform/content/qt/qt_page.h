#pragma once

#include <QWebEnginePage>

namespace content {

class EnginePage;

// Takes what Qt asks through virtual functions rather than signals.
class QtPage final : public QWebEnginePage {
 public:
  QtPage(QWebEngineProfile& profile, EnginePage& page) : QWebEnginePage(&profile), page_(page) {}

  EnginePage& engine_page() const { return page_; }

 private:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source_id) override;

  EnginePage& page_;
};

}  // namespace content
