#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/url_request.h"

namespace net {

// Fetches one URL to the end, into memory or into a file. Destroying it cancels the fetch.
class URLFetcher : private URLRequest::Delegate {
 public:
  struct Result {
    int error = OK;
    std::optional<HttpResponseHeaders> headers;
    std::string body;  // Empty when it went to a file.
  };
  // May destroy the fetcher.
  using Callback = std::function<void(Result)>;

  // With a `path`, the body replaces that file once it has arrived in full.
  URLFetcher(URLRequestContext& context, RequestInfo info, const std::filesystem::path& path,
             Callback done);
  virtual ~URLFetcher();

 private:
  class Output;

  // URLRequest::Delegate:
  void OnResponseStarted(URLRequest& request) override;
  void OnDataRead(URLRequest& request, std::string bytes) override;
  void OnCompleted(URLRequest& request, int result) override;

  void Report(int error);

  Callback done_;
  std::string body_;
  std::shared_ptr<Output> output_;  // Used on the file thread.
  URLRequest request_;
  base::Lifetime lifetime_;
};

}  // namespace net
