#include "platform/content/qt/page/load_request.h"

#include <QWebEngineUrlRequestInterceptor>

#include "platform/base/strings.h"
#include "platform/content/qt/conversions.h"
#include "platform/content/qt/page/engine_page.h"
#include "platform/content/qt/privileged/privileged_url.h"

namespace content {
namespace {

// Adds headers to a page's next request for a main frame, if that is for `url`.
class HeaderAdder final : public QWebEngineUrlRequestInterceptor {
 public:
  HeaderAdder(QWebEnginePage& page, const GURL& url, net::HttpHeaders headers)
      : QWebEngineUrlRequestInterceptor(&page), url_(ToQUrl(url)), headers_(std::move(headers)) {}

 private:
  void interceptRequest(QWebEngineUrlRequestInfo& request) override {
    if (request.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame) return;
    deleteLater();
    if (!request.requestUrl().matches(url_, QUrl::RemoveFragment)) return;
    for (const auto& [name, value] : headers_.lines())
      request.setHttpHeader(name.c_str(), value.c_str());
  }

  const QUrl url_;
  const net::HttpHeaders headers_;
};

}  // namespace

// Not through Qt, which takes no referrer and respells URLs.
void SendLoadRequest(EnginePage& page, const NavigationController::LoadURLParams& params,
                     DevToolsSession::ReplyCallback done) {
  net::HttpHeaders headers;
  for (const std::string& line : base::SplitList(params.extra_headers, "\r\n"))
    headers.AddLine(line);
  QtPage& qt_page = page.qt_page();
  delete qt_page.findChild<QWebEngineUrlRequestInterceptor*>();
  if (!headers.lines().empty())
    qt_page.setUrlRequestInterceptor(new HeaderAdder(qt_page, params.url, std::move(headers)));

  page.session().Send("Page.navigate",
                      {{"url", ToEngineUrl(params.url.spec())},
                       {"referrer", params.referrer.spec()},
                       {"referrerPolicy", "noReferrerWhenDowngrade"}},
                      std::move(done));
}

}  // namespace content
