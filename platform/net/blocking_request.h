#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace net {

// A request that no page makes, which its thread waits for. http and https only.
struct BlockingRequest {
  std::string url;
  std::string user_agent;
  std::vector<std::string> headers;  // "Name: value"
  std::optional<std::string> body;   // Posted when there is one.
  std::chrono::seconds timeout{60};
  bool follow_redirects = false;
  size_t max_answer_size = 1 << 20;
};

struct BlockingAnswer {
  bool answered = false;  // Else it failed, as `error` says.
  int status = 0;
  std::string body;  // Always whole.
  std::string error;
};

BlockingAnswer SendBlockingRequest(const BlockingRequest& request);

}  // namespace net
