#include "platform/content/qt/page/protocol_handler_requests.h"

#include <QWebEngineRegisterProtocolHandlerRequest>

#include "platform/content/qt/page/engine_page.h"

namespace content {
namespace {

using Request = QWebEngineRegisterProtocolHandlerRequest;

// Qt would remember any answer in a registry of its own, which nobody can edit, and never ask
// again. Dropping a request is an answer too, until its page has gone.
struct UnansweredRequest : QObject {
  UnansweredRequest(Request request, QtPage& page) : QObject(&page), request(std::move(request)) {}

  const Request request;
};

// QUrl takes the placeholder "%s" for a broken escape, and escapes every percent sign of the
// component that holds it.
GURL HandlerUrl(const QUrl& url) {
  const auto restore = [](QString component) {
    return component.contains("%25s") ? component.replace("%25", "%") : component;
  };
  QString text = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
                     .toString(QUrl::FullyEncoded) +
                 restore(url.path(QUrl::FullyEncoded));
  if (url.hasQuery()) text += '?' + restore(url.query(QUrl::FullyEncoded));
  if (url.hasFragment()) text += '#' + restore(url.fragment(QUrl::FullyEncoded));
  return GURL(text.toStdString());
}

}  // namespace

void ProtocolHandlerRequests::PageCreated(EnginePage& page) {
  QObject::connect(
      &page.qt_page(), &QtPage::registerProtocolHandlerRequested, [&page](const Request& request) {
        new UnansweredRequest(request, page.qt_page());
        page.TellDelegate([protocol = request.scheme().toStdString(),
                           url = HandlerUrl(request.origin())](WebContentsDelegate& delegate) {
          delegate.RegisterProtocolHandler(protocol, url);
        });
      });
}

}  // namespace content
