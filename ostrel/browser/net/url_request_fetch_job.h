#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ostrel/browser/net/js_asker.h"
#include "platform/net/url_request_context.h"

namespace ostrel {

// `name` in upper case when it is a method that scripts may fetch with, else "GET".
std::string ToFetchMethod(std::string_view name);

// Makes the request that the handler describes, and streams its response.
class URLRequestFetchJob : public JsAsker<net::URLRequestJob>, private net::URLRequest::Delegate {
 public:
  using JsAsker::JsAsker;

  void Read() override;

 private:
  void StartWithAnswer(const base::Value& answer) override;
  net::RequestInfo DescribeFetch(const base::Value& answer) const;

  // net::URLRequest::Delegate:
  void OnResponseStarted(net::URLRequest& fetch) override;
  void OnDataRead(net::URLRequest& fetch, std::string bytes) override;
  void OnCompleted(net::URLRequest& fetch, int result) override;

  std::unique_ptr<net::URLRequestContext> own_context_;
  std::unique_ptr<net::URLRequest> fetch_;
};

}  // namespace ostrel
