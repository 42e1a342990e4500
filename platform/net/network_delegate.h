#pragma once

#include <functional>
#include <optional>

#include "platform/base/gurl.h"
#include "platform/base/task_runner.h"
#include "platform/net/http_headers.h"
#include "platform/net/net_errors.h"

namespace net {

class URLRequest;

// Follows the requests of one context, and may steer them at three stages. The stages are listed in
// order; those about headers exist for HTTP only. A hook must not end the request it is shown.
class NetworkDelegate {
 public:
  // Each costs the engine's requests time, so it reports only what a delegate asks for.
  struct Interests {
    bool requests = false;   // Anything at all.
    bool responses = false;  // The stages that show the response, completion included.
  };

  struct Verdict {
    int result = OK;  // Anything else fails the request.
    // Before the request: where it goes instead. With headers received: a target to which the
    // response may redirect even though it is not safe.
    GURL redirect_url;
    std::optional<HttpRequestHeaders> request_headers;
    std::optional<HttpResponseHeaders> response_headers;
  };
  // The request waits for it. It may be kept for any time; only a first call counts, and only
  // while the request still waits at that stage.
  using VerdictCallback = std::function<void(Verdict)>;

  virtual ~NetworkDelegate() = default;

  virtual void OnBeforeURLRequest(const URLRequest& request, VerdictCallback done) { done({}); }
  virtual void OnBeforeStartTransaction(const URLRequest& request, VerdictCallback done) {
    done({});
  }
  virtual void OnStartTransaction(const URLRequest& request) {}
  virtual void OnHeadersReceived(const URLRequest& request, VerdictCallback done) { done({}); }
  virtual void OnBeforeRedirect(const URLRequest& request, const GURL& new_location) {}
  virtual void OnResponseStarted(const URLRequest& request) {}
  virtual void OnCompleted(const URLRequest& request, int result) {}

  const Interests& interests() const { return interests_; }

 protected:
  void SetInterests(Interests interests) {
    interests_ = interests;
    if (on_change_) on_change_();
  }

 private:
  friend class URLRequestContext;

  Interests interests_;
  base::Task on_change_;
};

}  // namespace net
