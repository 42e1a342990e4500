#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace net {

// A multipart form (RFC 7578) of text fields and one file.
struct FormPost {
  std::string url;  // http or https only.
  std::string user_agent;
  std::vector<std::pair<std::string, std::string>> fields;
  std::string file_field;
  std::filesystem::path file;
  std::chrono::seconds timeout{60};
};

struct FormPostResult {
  enum class Outcome { kAnswered, kFailed, kRefused };
  Outcome outcome = Outcome::kFailed;
  int status = 0;
  std::string body;
  std::string error;
};

// The body of the form with its boundary, or nothing when a name would break the format.
std::optional<std::string> EncodeFormPost(const FormPost& post, const std::string& file_bytes,
                                          const std::string& boundary);

// Sends the form and waits for the whole answer. Blocks the calling thread.
FormPostResult SendFormPost(const FormPost& post);

}  // namespace net
