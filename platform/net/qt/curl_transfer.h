#pragma once

#include <curl/curl.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace net {

// One libcurl transfer, driven by the UI thread's event loop without ever blocking it. Destroying
// the object ends the transfer; do not do that inside one of libcurl's own callbacks.
class CurlTransfer {
 public:
  using DoneCallback = std::function<void(int net_error)>;

  CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  ~CurlTransfer();

  CURL* handle() const { return handle_; }

  template <typename Value>
  void SetOption(CURLoption option, Value value) {
    curl_easy_setopt(handle_, option, value);
  }

  void SetList(CURLoption option, const std::vector<std::string>& lines);

  // `done` never runs before Start returns, and may destroy the transfer or start it anew.
  void Start(DoneCallback done);

 private:
  class Loop;

  CURL* handle_;
  std::map<CURLoption, std::shared_ptr<curl_slist>> lists_;  // libcurl does not copy them.
  DoneCallback done_;
};

}  // namespace net
