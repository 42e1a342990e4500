#pragma once

#include <QWebEngineUrlSchemeHandler>

namespace content {

// Hands the requests for privileged pages to the embedder's data source, provided that the
// application or another privileged page made them.
class PrivilegedSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  static constexpr char kScheme[] = "chrome-extension";

 private:
  void requestStarted(QWebEngineUrlRequestJob* job) override;
};

}  // namespace content
