#include "platform/content/qt/load_request.h"

#include <QWebEngineHttpRequest>
#include <QWebEngineUrlRequestInterceptor>

#include "platform/base/strings.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/engine_page.h"
#include "platform/content/qt/privileged_url.h"

namespace content {
namespace {

// Adds headers to a page's next request for a main frame, if that is for `url`.
class HeaderAdder final : public QWebEngineUrlRequestInterceptor {
 public:
  HeaderAdder(QWebEnginePage& page, const GURL& url, net::HttpHeaders headers)
      : QWebEngineUrlRequestInterceptor(&page),
        url_(url.GetWithoutRef()),
        headers_(std::move(headers)) {}

 private:
  void interceptRequest(QWebEngineUrlRequestInfo& request) override {
    if (request.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame) return;
    deleteLater();
    if (ToGURL(request.requestUrl()).GetWithoutRef() != url_) return;
    for (const auto& [name, value] : headers_.lines())
      request.setHttpHeader(name.c_str(), value.c_str());
  }

  const GURL url_;
  const net::HttpHeaders headers_;
};

}  // namespace

// Qt's loads take headers but no referrer, and the protocol's the other way round.
void SendLoadRequest(EnginePage& page, const NavigationController::LoadURLParams& params) {
  QtPage& qt_page = page.qt_page();
  delete qt_page.findChild<QWebEngineUrlRequestInterceptor*>();
  net::HttpHeaders headers;
  for (const std::string& line : base::SplitList(params.extra_headers, "\r\n"))
    headers.AddLine(line);

  if (!params.referrer.is_valid()) {
    QWebEngineHttpRequest request(ToQUrl(params.url));
    for (const auto& [name, value] : headers.lines())
      request.setHeader(name.c_str(), value.c_str());
    return qt_page.load(request);
  }

  if (!headers.lines().empty())
    qt_page.setUrlRequestInterceptor(new HeaderAdder(qt_page, params.url, std::move(headers)));
  page.session().Send("Page.navigate", {{"url", ToEngineUrl(params.url.spec())},
                                        {"referrer", params.referrer.spec()},
                                        {"referrerPolicy", "noReferrerWhenDowngrade"}});
}

}  // namespace content
