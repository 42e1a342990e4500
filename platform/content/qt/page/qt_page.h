#pragma once

#include <QWebEnginePage>

namespace content {

class EnginePage;

// Takes what Qt asks through virtual functions rather than signals.
class QtPage final : public QWebEnginePage {
 public:
  // A navigation to this ends at once, and leaves no trace.
  static constexpr char kRefusedUrl[] = "data:,refused";

  QtPage(QWebEngineProfile& profile, EnginePage& page) : QWebEnginePage(&profile), page_(page) {}

  EnginePage& engine_page() const { return page_; }

 private:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    return url != QUrl(kRefusedUrl);
  }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source_id) override;

  EnginePage& page_;
};

}  // namespace content
