#pragma once

#include "platform/base/values.h"
#include "platform/net/auth.h"
#include "platform/net/http_headers.h"
#include "platform/net/request_info.h"
#include "platform/net/x509_certificate.h"
#include "vexbind/converter.h"

namespace ostrel {

// Sets "method", "url", "referrer" and, for a request with a body, "uploadData".
void FillRequestDetails(base::DictionaryValue& details, const net::RequestInfo& info);

// Takes the entries whose values are strings and that make a valid header.
net::HttpRequestHeaders ToRequestHeaders(const base::DictionaryValue& entries);

// {"lower-case-name": [value, …]}, the values in the order of their lines. Names differ in case
// from server to server and never in meaning.
base::DictionaryValue ToHeaderLists(const net::HttpResponseHeaders& headers);

}  // namespace ostrel

namespace vexbind {

template <>
struct Converter<net::HttpRequestHeaders> {
  static std::optional<net::HttpRequestHeaders> FromV8(v8::Isolate* isolate,
                                                       v8::Local<v8::Value> value);
};

// As ToHeaderLists.
template <>
struct Converter<net::HttpResponseHeaders> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const net::HttpResponseHeaders& headers);
};

template <>
struct Converter<net::AuthChallengeInfo> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const net::AuthChallengeInfo& challenge);
};

template <>
struct Converter<net::X509Certificate> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const net::X509Certificate& certificate);
};

}  // namespace vexbind
