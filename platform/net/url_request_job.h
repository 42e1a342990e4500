#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/net/url_request.h"

namespace net {

// Produces the response for one hop of a request, which owns the job and ends it by destroying it.
// What a job notifies takes effect from a later task, in order, so it may notify from anywhere.
class URLRequestJob {
 public:
  using FileCallback = std::function<void(std::optional<std::filesystem::path>)>;

  explicit URLRequestJob(URLRequest& request) : request_(request) {}
  virtual ~URLRequestJob() = default;

  // Answered with NotifyHeadersComplete or NotifyDone.
  virtual void Start() = 0;
  // The request has settled the response's headers. Answered with NotifyResponseAccepted.
  virtual void AcceptResponse() { NotifyResponseAccepted(); }
  // Answered with NotifyData or NotifyDone.
  virtual void Read() = 0;

  // Instead of being read, a job may name a file that holds its whole resource.
  virtual void GetBodyAsFile(FileCallback done) { done(std::nullopt); }

 protected:
  URLRequest& request() const { return request_; }

  // For a job that speaks HTTP: has `headers` reviewed, then runs `send`, which finds the outcome
  // in the request.
  void StartTransaction(HttpRequestHeaders headers, base::Task send);

  void SetResponseSource(std::string remote_address, bool was_cached);
  void NotifyHeadersComplete(HttpResponseHeaders headers);
  void NotifyResponseAccepted();
  void NotifyData(std::string bytes);
  void NotifyDone(int result);

 private:
  URLRequest& request_;
};

}  // namespace net
