#include "platform/net/form_post.h"

#include <curl/curl.h>
#include <sys/random.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "platform/base/files.h"
#include "platform/base/strings.h"

namespace net {
namespace {

constexpr size_t kMaxFileSize = 64 << 20;
constexpr size_t kMaxAnswerSize = 1 << 20;

bool IsSafeName(std::string_view name) {
  for (const unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '"') return false;
  return true;
}

std::string NewBoundary() {
  uint32_t random[2] = {};
  if (getrandom(random, sizeof random, 0) != sizeof random) random[0] ^= getpid();
  return base::StringPrintf("---------------------------%08X%08X", random[0], random[1]);
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* const body = static_cast<std::string*>(user);
  if (body->size() + size * count > kMaxAnswerSize) return 0;
  body->append(data, size * count);
  return size * count;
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

  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(),
                                                                 curl_easy_cleanup);
  if (!easy) return result;
  const std::string content_type = "Content-Type: multipart/form-data; boundary=" + boundary;
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(curl_slist_append(nullptr, content_type.c_str()), "Expect:"),
      curl_slist_free_all);
  CURL* const handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_URL, post.url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, post.user_agent.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body->data());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(post.timeout.count()));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &result.body);
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);

  // A body cut short by the connection fails here too, so an answer is always whole.
  if (curl_easy_perform(handle) != CURLE_OK) {
    result.error = error;
    result.body.clear();
    return result;
  }
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  result.outcome = FormPostResult::Outcome::kAnswered;
  result.status = static_cast<int>(status);
  return result;
}

}  // namespace net
