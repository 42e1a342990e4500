#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/lifetime.h"
#include "platform/net/network_delegate.h"
#include "platform/net/request_info.h"

namespace net {

class URLRequestContext;
class URLRequestJob;

struct ResponseInfo {
  std::optional<HttpResponseHeaders> headers;
  std::string remote_address;  // Empty when it is not known.
  bool was_cached = false;
};

// A redirect that comes from no server, and keeps the request's method and body.
HttpResponseHeaders MakeInternalRedirect(const GURL& location);

// Takes one request through its context: past the network delegate to a job, and from redirect to
// redirect. A page's requests and the application's own all go this way; they differ in their
// Delegate and in the job that speaks HTTP for them.
class URLRequest {
 public:
  static constexpr int kMaxRedirects = 20;

  // Whoever wants the response. Each call comes from a task of its own and may destroy the request.
  class Delegate {
   public:
    // A page's request is with the engine already, which can carry on with it.
    virtual std::unique_ptr<URLRequestJob> CreateEngineJob(URLRequest& request);

    // The request waits for FollowRedirect.
    virtual void OnReceivedRedirect(URLRequest& request, RequestInfo next) {
      request.FollowRedirect(std::move(next));
    }
    // After these two the request waits for Read.
    virtual void OnResponseStarted(URLRequest& request) = 0;
    virtual void OnDataRead(URLRequest& request, std::string bytes) = 0;
    // The last call, and the only one that always comes.
    virtual void OnCompleted(URLRequest& request, int result) = 0;

   protected:
    ~Delegate() = default;
  };

  URLRequest(URLRequestContext& context, RequestInfo info, Delegate& delegate);
  // The network delegate hears of an unfinished request as aborted.
  ~URLRequest();

  void Start();
  void FollowRedirect(RequestInfo next);
  // Starts this hop over with a new job, for a job that could not finish it. The network delegate
  // is not asked again whether the request may start.
  void RestartJob();
  void Read();

  // Ends the request with `result`, wherever it stands.
  void Finish(int result);
  // Ends it without a word to anybody.
  void Abandon();

  void set_delegate(Delegate& delegate) { delegate_ = &delegate; }

  // A request that another one makes on its behalf, such as a protocol handler's relay, counts as
  // one of its redirects. False when none are left, and then the request must not start.
  [[nodiscard]] bool TakeRedirectFrom(const URLRequest& relaying);

  uint64_t identifier() const { return identifier_; }
  const RequestInfo& info() const { return info_; }
  const GURL& url() const { return info_.url; }
  const ResponseInfo& response() const { return response_; }

  // Not for a request that has ended: its context may be gone.
  URLRequestContext& context() const { return *context_; }
  URLRequestJob& job() const { return *job_; }

 private:
  friend class URLRequestJob;
  using Verdict = NetworkDelegate::Verdict;

  // Runs `step` from a later task, unless the request has moved on to another hop or ended.
  void Post(base::Task step);
  // Goes on with `step` once the first verdict has come, or fails as that verdict says.
  NetworkDelegate::VerdictCallback Await(std::function<void(Verdict)> step);

  void StartJob(const GURL& redirect_url);
  void StartTransaction(HttpRequestHeaders headers, base::Task send);
  void ReceiveHeaders(HttpResponseHeaders headers);
  void DeliverResponse();
  void Redirect(const GURL& location);

  URLRequestContext* context_;  // Null once the request has ended.
  Delegate* delegate_;
  const uint64_t identifier_;
  RequestInfo info_;
  ResponseInfo response_;
  GURL allowed_redirect_;
  int redirects_left_ = kMaxRedirects;
  // As the network delegate was shown them, once this hop has started an HTTP transaction.
  std::optional<HttpRequestHeaders> transaction_headers_;
  std::unique_ptr<URLRequestJob> job_;
  base::Lifetime hop_;
};

}  // namespace net
