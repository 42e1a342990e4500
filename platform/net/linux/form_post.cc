/*
 * Builds a multipart body in memory and posts it in one blocking request. SendFormPost reads the
 * file, draws a boundary and has EncodeFormPost join the parts; an unreadable file or a bad name
 * is refused before anything is sent. The boundary in the Content-Type header must be the one used
 * in the body, or the receiver cannot split the parts.
 */
#include "platform/net/form_post.h"

#include <sys/random.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "platform/base/files.h"
#include "platform/base/strings.h"
#include "platform/net/blocking_request.h"

namespace net {
namespace {

constexpr size_t kMaxFileSize = 64 << 20;

// A quote would end the quoted name early and a line break would begin another header. Reading the
// bytes as unsigned lets those from 0x80 up pass, and with them names in UTF-8. An empty name
// passes as well.
bool IsSafeName(std::string_view name) {
  for (const unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '"') return false;
  return true;
}

std::string NewBoundary() {
  uint32_t random[2] = {};
  // If getrandom falls short, the process ID is mixed in so that the boundary can still differ
  // between processes.
  if (getrandom(random, sizeof random, 0) != sizeof random) random[0] ^= getpid();
  return base::StringPrintf("---------------------------%08X%08X", random[0], random[1]);
}

}  // namespace

std::optional<std::string> EncodeFormPost(const FormPost& post, const std::string& file_bytes,
                                          const std::string& boundary) {
  std::string body;
  for (const auto& [name, value] : post.fields) {
    if (!IsSafeName(name)) return std::nullopt;
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
            value + "\r\n";
  }
  const std::string filename = post.file.string();
  if (!IsSafeName(post.file_field) || !IsSafeName(filename)) return std::nullopt;
  body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + post.file_field +
          "\"; filename=\"" + filename + "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
  body += file_bytes;
  // The line break before the boundary belongs to the delimiter and not to the file. The two
  // dashes at the end close the form.
  body += "\r\n--" + boundary + "--\r\n";
  return body;
}

FormPostResult SendFormPost(const FormPost& post) {
  FormPostResult result;
  const base::ReadFileResult file = base::ReadFile(post.file, kMaxFileSize);
  if (!file.contents) {
    result.outcome = FormPostResult::Outcome::kRefused;
    result.error = post.file.string() + ": " + file.error;
    return result;
  }
  const std::string boundary = NewBoundary();
  const std::optional<std::string> body = EncodeFormPost(post, *file.contents, boundary);
  if (!body) {
    result.outcome = FormPostResult::Outcome::kRefused;
    result.error = "A field's name is not allowed in a form";
    return result;
  }

  const BlockingAnswer answer =
      SendBlockingRequest({.url = post.url,
                           .user_agent = post.user_agent,
                           .headers = {"Content-Type: multipart/form-data; boundary=" + boundary},
                           .body = std::move(*body),
                           .timeout = post.timeout});
  // Any HTTP status counts as answered; kFailed means that the request itself did not complete.
  result.outcome =
      answer.answered ? FormPostResult::Outcome::kAnswered : FormPostResult::Outcome::kFailed;
  result.status = answer.status;
  result.body = answer.body;
  result.error = answer.error;
  return result;
}

}  // namespace net
