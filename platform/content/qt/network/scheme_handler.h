#pragma once

#include <QWebEngineUrlSchemeHandler>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/url_request.h"

namespace content {

class EngineProfile;

// Whether a page that navigates to the scheme means another application.
bool IsExternalScheme(const EngineProfile& profile, const std::string& scheme);

// Makes a profile's custom schemes known to the engine, and serves what only Qt's handlers can:
// navigations to them, and responses that must stream. Neither has a status or headers.
class SchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  static constexpr std::string_view kUserDataKey = "SchemeHandler";

  explicit SchemeHandler(EngineProfile& profile) : profile_(profile) {}

  // Answers whether that was a change.
  bool SetSchemes(std::vector<std::string> schemes);
  bool Serves(const GURL& url) const;

  // Qt is about to ask for this, and will tell little more than the URL.
  void ExpectNavigation(net::RequestInfo info);
  // Qt is about to ask for the response that `request` has started, and read in part.
  void TakeOver(std::unique_ptr<net::URLRequest> request, std::string bytes_read);

  // QWebEngineUrlSchemeHandler:
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  net::RequestInfo DescribeRequest(const QWebEngineUrlRequestJob& job);

  EngineProfile& profile_;
  std::vector<std::string> schemes_;
  std::map<std::string, net::RequestInfo> expected_navigations_;  // By frame id.
};

}  // namespace content
