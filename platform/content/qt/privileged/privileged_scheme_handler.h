#pragma once

#include <QWebEngineUrlSchemeHandler>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/gurl.h"

namespace content {

class EngineProfile;

// Hands the requests for one profile's privileged pages to the embedder's data source, provided
// that the application or another privileged page made them. Those for extensions go on to
// ServeExtensionResource.
class PrivilegedSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  static constexpr char kScheme[] = "chrome-extension";
  static constexpr std::string_view kUserDataKey = "PrivilegedSchemeHandler";

  static PrivilegedSchemeHandler& Of(EngineProfile& profile);

  explicit PrivilegedSchemeHandler(EngineProfile& profile) : profile_(profile) {}

  // Fails the navigation that a server's redirect is leading to `url`, and that one only. Its job
  // may never come, as when the engine refuses the redirect itself, so the refusal lapses soon.
  void RefuseRedirect(const GURL& url);

 private:
  bool IsAwaitedByApplication(const GURL& url) const;

  // QWebEngineUrlSchemeHandler:
  void requestStarted(QWebEngineUrlRequestJob* job) override;

  EngineProfile& profile_;
  // By URL, with a number of their own.
  std::multimap<std::string, uint64_t> refused_redirects_;
  uint64_t last_refusal_ = 0;
};

}  // namespace content
