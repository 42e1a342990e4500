#pragma once

#include <QWebEngineUrlSchemeHandler>
#include <set>
#include <string>
#include <string_view>

#include "platform/base/gurl.h"

namespace content {

class EngineProfile;

// Hands the requests for one profile's privileged pages to the embedder's data source, provided
// that the application or another privileged page made them.
class PrivilegedSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  static constexpr char kScheme[] = "chrome-extension";
  static constexpr std::string_view kUserDataKey = "PrivilegedSchemeHandler";

  static PrivilegedSchemeHandler& Of(EngineProfile& profile);

  explicit PrivilegedSchemeHandler(EngineProfile& profile) : profile_(profile) {}

  // Fails the navigation that a server's redirect is leading to `url`, and that one only.
  void RefuseRedirect(const GURL& url);

 private:
  bool IsAwaitedByApplication(const GURL& url) const;

  // QWebEngineUrlSchemeHandler:
  void requestStarted(QWebEngineUrlRequestJob* job) override;

  EngineProfile& profile_;
  std::multiset<std::string> refused_redirects_;
};

}  // namespace content
