#include "ostrel/common/vexbind_converters/net_converter.h"

#include "ostrel/common/vexbind_converters/value_converter.h"
#include "platform/base/strings.h"
#include "vexbind/dictionary.h"

namespace ostrel {

void FillRequestDetails(base::DictionaryValue& details, const net::RequestInfo& info) {
  details["method"] = info.method;
  details["url"] = info.url.spec();
  details["referrer"] = info.referrer;
  for (const net::UploadElement& bytes : info.upload) {
    base::Value& element = details["uploadData"].emplace_back(base::DictionaryValue());
    if (bytes) element["bytes"] = base::Value::binary({bytes->begin(), bytes->end()});
  }
}

net::HttpRequestHeaders ToRequestHeaders(const base::DictionaryValue& entries) {
  net::HttpRequestHeaders headers;
  for (const auto& [name, value] : entries) {
    if (const auto text = base::As<std::string>(value)) headers.Set(name, *text);
  }
  return headers;
}

base::DictionaryValue ToHeaderLists(const net::HttpResponseHeaders& headers) {
  base::DictionaryValue lists;
  for (const auto& [name, value] : headers.lines())
    lists[base::ToLowerAscii(name)].push_back(value);
  return lists;
}

}  // namespace ostrel

namespace vexbind {

std::optional<net::HttpRequestHeaders> Converter<net::HttpRequestHeaders>::FromV8(
    v8::Isolate* isolate, v8::Local<v8::Value> value) {
  const auto entries = ConvertFromV8<base::DictionaryValue>(isolate, value);
  if (!entries) return std::nullopt;
  return ostrel::ToRequestHeaders(*entries);
}

v8::Local<v8::Value> Converter<net::HttpResponseHeaders>::ToV8(
    v8::Isolate* isolate, const net::HttpResponseHeaders& headers) {
  return ConvertToV8(isolate, ostrel::ToHeaderLists(headers));
}

v8::Local<v8::Value> Converter<net::AuthChallengeInfo>::ToV8(
    v8::Isolate* isolate, const net::AuthChallengeInfo& challenge) {
  return Dictionary::CreateEmpty(isolate)
      .Set("isProxy", challenge.is_proxy)
      .Set("scheme", challenge.scheme)
      .Set("host", challenge.host)
      .Set("port", challenge.port)
      .Set("realm", challenge.realm)
      .GetHandle();
}

v8::Local<v8::Value> Converter<net::X509Certificate>::ToV8(
    v8::Isolate* isolate, const net::X509Certificate& certificate) {
  std::string serial_number;
  for (const unsigned char byte : certificate.serial_number)
    serial_number += base::StringPrintf("%02X", byte);
  return Dictionary::CreateEmpty(isolate)
      .Set("data", certificate.ToPem())
      .Set("issuerName", certificate.issuer_name)
      .Set("subjectName", certificate.subject_name)
      .Set("serialNumber", serial_number)
      .Set("validStart", certificate.valid_start)
      .Set("validExpiry", certificate.valid_expiry)
      .Set("fingerprint", "sha256/" + certificate.Fingerprint())
      .GetHandle();
}

}  // namespace vexbind
