/*
 * Performs one HTTP request with libcurl on the calling thread and returns when it has ended. The
 * handle borrows the request's body, the header list, the collector and the error buffer, so these
 * must live until curl_easy_perform returns. Collect appends the arriving body straight to the
 * answer, which is emptied again if the transfer fails.
 */
#include "platform/net/blocking_request.h"

#include <curl/curl.h>

#include <memory>

namespace net {
namespace {

// Reaches Collect through its user pointer. `body` refers to the answer being built.
struct Collected {
  std::string& body;
  size_t limit;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* const collected = static_cast<Collected*>(user);
  // Returning less than was handed over makes libcurl abort the transfer. A body of exactly
  // `limit` bytes still fits.
  if (collected->body.size() + size * count > collected->limit) return 0;
  collected->body.append(data, size * count);
  return size * count;
}

}  // namespace

BlockingAnswer SendBlockingRequest(const BlockingRequest& request) {
  BlockingAnswer answer;
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(),
                                                                 curl_easy_cleanup);
  if (!easy) return answer;
  // The empty header stops libcurl from sending "Expect: 100-continue" and waiting for the
  // server's consent before a larger body.
  curl_slist* list = curl_slist_append(nullptr, "Expect:");
  for (const std::string& header : request.headers) list = curl_slist_append(list, header.c_str());
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(list,
                                                                            curl_slist_free_all);
  CURL* const handle = easy.get();
  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, request.follow_redirects ? 1L : 0L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
  // Keeps libcurl from using signals for timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, request.user_agent.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
  if (request.body) {
    // libcurl does not copy these bytes. The size is passed separately because the body may
    // contain NUL.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body->data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body->size()));
  }
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(request.timeout.count()));
  Collected collected{answer.body, request.max_answer_size};
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &collected);
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);

  // A body cut short by the connection, or too long, fails here too.
  if (curl_easy_perform(handle) != CURLE_OK) {
    // libcurl does not fill the buffer for every failure.
    answer.error = *error ? error : "The request failed";
    answer.body.clear();
    return answer;
  }
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // A 404 or 500 counts as answered too, since only a failed transfer returns above.
  answer.answered = true;
  answer.status = static_cast<int>(status);
  return answer;
}

}  // namespace net
