#include "ostrel/browser/api/ostrel_api_web_request.h"

#include "ostrel/browser/net/url_request_fetch_job.h"
#include "ostrel/common/vexbind_converters/net_converter.h"
#include "ostrel/common/vexbind_converters/value_converter.h"
#include "platform/base/strings.h"
#include "platform/content/page_requests.h"

namespace ostrel::api {
namespace {

using URLPatterns = OstrelNetworkDelegate::URLPatterns;

// A filter with any fault in it is no filter.
URLPatterns ReadPatterns(const std::optional<vexbind::Dictionary>& filter) {
  const auto urls = filter ? filter->Get<std::vector<std::string>>("urls") : std::nullopt;
  if (!urls) return {};
  URLPatterns patterns;
  for (const std::string& text : *urls) {
    std::optional<extensions::URLPattern> pattern = extensions::URLPattern::Parse(text);
    if (!pattern) return {};
    patterns.push_back(std::move(*pattern));
  }
  return patterns;
}

net::RequestInfo DescribeFetch(const GURL& url, const vexbind::Dictionary& options) {
  const std::string method = options.Get<std::string>("method").value_or("");
  net::RequestInfo info{
      .url = url,
      .method =
          base::EqualsIgnoringCase(method, "delete_request") ? "DELETE" : ToFetchMethod(method),
      .headers =
          options.Get<net::HttpRequestHeaders>("headers").value_or(net::HttpRequestHeaders()),
  };
  if (std::optional<std::string> payload = options.Get<std::string>("payload")) {
    const auto type = options.Get<std::string>("payload_content_type");
    if (!type) throw vexbind::Error("payload_content_type is required for payload");
    if (!payload->empty()) {
      info.upload = {std::move(payload)};
      info.headers.Set("Content-Type", *type);
    }
  }
  return info;
}

// One character for each byte. Empty when that is more than a string can hold.
v8::MaybeLocal<v8::String> ToByteString(v8::Isolate* isolate, std::string_view bytes) {
  if (bytes.size() > v8::String::kMaxLength) return {};
  return v8::String::NewFromOneByte(isolate, reinterpret_cast<const uint8_t*>(bytes.data()),
                                    v8::NewStringType::kNormal, bytes.size());
}

}  // namespace

void WebRequest::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  using enum ResponseEvent;
  using enum SimpleEvent;
  prototype.SetMethod("onBeforeRequest", &WebRequest::SetResponseListener<kBeforeRequest>)
      .SetMethod("onBeforeSendHeaders", &WebRequest::SetResponseListener<kBeforeSendHeaders>)
      .SetMethod("onHeadersReceived", &WebRequest::SetResponseListener<kHeadersReceived>)
      .SetMethod("onSendHeaders", &WebRequest::SetSimpleListener<kSendHeaders>)
      .SetMethod("onBeforeRedirect", &WebRequest::SetSimpleListener<kBeforeRedirect>)
      .SetMethod("onResponseStarted", &WebRequest::SetSimpleListener<kResponseStarted>)
      .SetMethod("onCompleted", &WebRequest::SetSimpleListener<kCompleted>)
      .SetMethod("onErrorOccurred", &WebRequest::SetSimpleListener<kErrorOccurred>)
      .SetMethod("handleBehaviorChanged", &WebRequest::HandleBehaviorChanged)
      .SetMethod("fetch", &WebRequest::Fetch);
}

vexbind::Handle<WebRequest> WebRequest::Create(v8::Isolate* isolate,
                                               OstrelBrowserContext& browser_context) {
  return Init(isolate, std::make_unique<WebRequest>(browser_context));
}

template <WebRequest::ResponseEvent kEvent>
void WebRequest::SetResponseListener(Filter filter,
                                     Listener<OstrelNetworkDelegate::ResponseListener> listener) {
  browser_context_.network_delegate().SetResponseListener(kEvent, ReadPatterns(filter),
                                                          std::move(listener.value));
}

template <WebRequest::SimpleEvent kEvent>
void WebRequest::SetSimpleListener(Filter filter,
                                   Listener<OstrelNetworkDelegate::SimpleListener> listener) {
  browser_context_.network_delegate().SetSimpleListener(kEvent, ReadPatterns(filter),
                                                        std::move(listener.value));
}

void WebRequest::HandleBehaviorChanged() { content::ClearRendererCaches(); }

void WebRequest::Fetch(std::optional<GURL> url, std::optional<vexbind::Dictionary> options,
                       std::optional<FetchCallback> done) {
  if (!url || !url->is_valid()) throw vexbind::Error("invalid url parameter");
  if (!options) options = vexbind::Dictionary::CreateEmpty(isolate());
  net::RequestInfo info = DescribeFetch(*url, *options);
  if (!done) throw vexbind::Error("invalid callback parameter");
  const auto path = options->Get<std::filesystem::path>("path").value_or("");

  const auto slot = fetchers_.emplace(fetchers_.end());
  slot->emplace(browser_context_.GetRequestContext(), std::move(info), path,
                [this, slot, done = std::move(*done)](const net::URLFetcher::Result& result) {
                  fetchers_.erase(slot);
                  OnURLFetchComplete(done, result);
                });
}

void WebRequest::OnURLFetchComplete(const FetchCallback& done,
                                    const net::URLFetcher::Result& result) {
  const v8::HandleScope handles(isolate());
  auto response = vexbind::Dictionary::CreateEmpty(isolate());
  response.Set("statusCode", result.headers ? result.headers->response_code() : -1);
  const auto fail = [&](int error) {
    done({{"errorCode", error}}, response, v8::String::Empty(isolate()));
  };
  if (result.error != net::OK || !result.headers) return fail(result.error);

  v8::Local<v8::String> body;
  if (!ToByteString(isolate(), result.body).ToLocal(&body)) return fail(net::ERR_FILE_TOO_BIG);
  done(nullptr, response.Set("headers", *result.headers), body);
}

}  // namespace ostrel::api
