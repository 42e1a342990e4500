#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <chrono>
#include <deque>

#include "platform/base/gurl.h"
#include "platform/net/url_request.h"

namespace content {

class EngineProfile;

// The one interceptor that Qt lets a profile have, which then sees every request, and so is set
// only while it has something to do:
// - It shows WebSocket handshakes, which the engine cannot pause, to a context's network delegate:
//   up to the sending of headers, and heeding only verdicts that are given at once.
// - It fails the document request that a refused page's opener may still make for it. The opener's
//   renderer can ask as the page goes, when nothing of the page is left to hold the request.
class ProfileInterceptor final : public QWebEngineUrlRequestInterceptor,
                                 private net::URLRequest::Delegate {
 public:
  static constexpr std::string_view kUserDataKey = "ProfileInterceptor";
  // How long a refused page's document is waited for once the page has gone, and at most.
  static constexpr std::chrono::seconds kRefusalTime{1};
  static constexpr std::chrono::seconds kMaxRefusalTime{30};

  ProfileInterceptor(EngineProfile& profile, net::URLRequestContext& context);
  ~ProfileInterceptor() override;

  // While the context's network delegate wants to see requests.
  void ReviewWebSockets(bool review);
  // Fails the next request for the document at `url` that `opener` starts, until kRefusalTime after
  // RefusedPageGone.
  void RefuseDocument(const GURL& url, const GURL& opener);
  void RefusedPageGone(const GURL& url, const GURL& opener);

  // QWebEngineUrlRequestInterceptor:
  void interceptRequest(QWebEngineUrlRequestInfo& request) override;

 private:
  struct Refusal {
    QUrl url;
    GURL opener_origin;
    std::chrono::steady_clock::time_point until;
  };

  void InterceptHandshake(QWebEngineUrlRequestInfo& handshake);
  int Review(const net::URLRequest& request, QWebEngineUrlRequestInfo& handshake);
  bool TakeRefusal(const QWebEngineUrlRequestInfo& request);
  void Update();

  // net::URLRequest::Delegate, for requests that are never started:
  void OnResponseStarted(net::URLRequest&) override {}
  void OnDataRead(net::URLRequest&, std::string) override {}
  void OnCompleted(net::URLRequest&, int) override {}

  EngineProfile& profile_;
  net::URLRequestContext& context_;
  bool reviews_web_sockets_ = false;
  bool installed_ = false;
  std::deque<Refusal> refusals_;
};

}  // namespace content
