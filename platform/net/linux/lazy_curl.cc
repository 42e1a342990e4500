// The functions of libcurl that we use, defined so that the first call loads the library. It brings
// many others along, which would slow every start for the sake of a feature that few starts use.

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>

#include "platform/base/logging.h"

namespace {

void* FindInCurl(const char* name) {
  static void* const library = dlopen("libcurl.so.4", RTLD_NOW);
  void* const function = library ? dlsym(library, name) : nullptr;
  CHECK(function) << "libcurl is not installed, or lacks " << name;
  return function;
}

}  // namespace

#define FORWARD(name, ...)                                                            \
  static auto* const function = reinterpret_cast<decltype(&name)>(FindInCurl(#name)); \
  return function(__VA_ARGS__)

// The one argument after `option` is a long or a pointer, and those are passed alike.
#define FORWARD_VARIADIC(name, handle, option) \
  va_list rest;                                \
  va_start(rest, option);                      \
  void* const value = va_arg(rest, void*);     \
  va_end(rest);                                \
  FORWARD(name, handle, option, value)

CURLcode curl_global_init(long flags) { FORWARD(curl_global_init, flags); }

CURL* curl_easy_init() { FORWARD(curl_easy_init); }
void curl_easy_cleanup(CURL* easy) { FORWARD(curl_easy_cleanup, easy); }
CURLcode curl_easy_perform(CURL* easy) { FORWARD(curl_easy_perform, easy); }
CURLcode curl_easy_pause(CURL* easy, int mask) { FORWARD(curl_easy_pause, easy, mask); }
CURLcode(curl_easy_setopt)(CURL* easy, CURLoption option, ...) {
  FORWARD_VARIADIC(curl_easy_setopt, easy, option);
}
CURLcode(curl_easy_getinfo)(CURL* easy, CURLINFO info, ...) {
  FORWARD_VARIADIC(curl_easy_getinfo, easy, info);
}
CURLHcode curl_easy_header(CURL* easy, const char* name, size_t index, unsigned origin, int request,
                           curl_header** header) {
  FORWARD(curl_easy_header, easy, name, index, origin, request, header);
}

CURLM* curl_multi_init() { FORWARD(curl_multi_init); }
CURLMcode(curl_multi_setopt)(CURLM* multi, CURLMoption option, ...) {
  FORWARD_VARIADIC(curl_multi_setopt, multi, option);
}
CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy) {
  FORWARD(curl_multi_add_handle, multi, easy);
}
CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy) {
  FORWARD(curl_multi_remove_handle, multi, easy);
}
CURLMcode curl_multi_socket_action(CURLM* multi, curl_socket_t socket, int events, int* running) {
  FORWARD(curl_multi_socket_action, multi, socket, events, running);
}
CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  FORWARD(curl_multi_info_read, multi, left);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  FORWARD(curl_slist_append, list, text);
}
void curl_slist_free_all(curl_slist* list) { FORWARD(curl_slist_free_all, list); }
