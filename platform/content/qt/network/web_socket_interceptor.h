#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include "platform/net/url_request.h"

namespace content {

// Shows WebSocket handshakes, which the engine cannot pause, to a context's network delegate: up to
// the sending of headers, and heeding only verdicts that are given at once.
class WebSocketInterceptor final : public QWebEngineUrlRequestInterceptor,
                                   private net::URLRequest::Delegate {
 public:
  static constexpr std::string_view kUserDataKey = "WebSocketInterceptor";

  explicit WebSocketInterceptor(net::URLRequestContext& context) : context_(context) {}

  // QWebEngineUrlRequestInterceptor:
  void interceptRequest(QWebEngineUrlRequestInfo& handshake) override;

 private:
  int Review(const net::URLRequest& request, QWebEngineUrlRequestInfo& handshake);

  // net::URLRequest::Delegate, for requests that are never started:
  void OnResponseStarted(net::URLRequest&) override {}
  void OnDataRead(net::URLRequest&, std::string) override {}
  void OnCompleted(net::URLRequest&, int) override {}

  net::URLRequestContext& context_;
};

}  // namespace content
