#include "ostrel/browser/net/ostrel_network_delegate.h"

#include <algorithm>
#include <chrono>

#include "chromium_src/chrome/browser/sessions/tab_id_helper.h"
#include "ostrel/common/vexbind_converters/net_converter.h"
#include "platform/content/page_requests.h"
#include "platform/net/url_request.h"

namespace ostrel {
namespace {

using Details = base::DictionaryValue;
using Verdict = net::NetworkDelegate::Verdict;

// The listener of that kind, if there is one and it wants the request.
template <typename Table>
auto* FindListener(const Table& table, typename Table::key_type kind,
                   const net::URLRequest& request) {
  const auto found = table.find(kind);
  const auto matches = [&](const auto& pattern) { return pattern.MatchesURL(request.url()); };
  const bool wanted =
      found != table.end() &&
      (found->second.patterns.empty() || std::ranges::any_of(found->second.patterns, matches));
  return wanted ? &found->second.listener : nullptr;
}

Details MakeDetails(const net::URLRequest& request) {
  const std::chrono::duration<double, std::milli> now =
      std::chrono::system_clock::now().time_since_epoch();
  Details details{
      {"id", static_cast<int32_t>(request.identifier())},
      {"timestamp", now.count()},
      {"firstPartyUrl", request.info().first_party_url.spec()},
      {"resourceType", net::ResourceTypeToString(request.info().resource_type)},
      {"tabId", TabIdHelper::IdForTab(content::GetRequestingPage(request.info()))},
  };
  FillRequestDetails(details, request.info());
  return details;
}

void AddRequestHeaders(Details& details, const net::URLRequest& request) {
  base::Value& headers = details["requestHeaders"] = Details();
  for (const auto& [name, value] : request.info().headers.lines()) headers[name] = value;
}

void AddResponseHeaders(Details& details, const net::URLRequest& request) {
  const net::HttpResponseHeaders& response = *request.response().headers;
  details["responseHeaders"] = ToHeaderLists(response);
  details["statusLine"] = response.GetStatusLine();
  details["statusCode"] = response.response_code();
}

void AddResponse(Details& details, const net::URLRequest& request) {
  AddResponseHeaders(details, request);
  details["fromCache"] = request.response().was_cached;
}

Verdict ReadRedirect(const Details& answer) {
  const auto text = base::Find<std::string>(answer, "redirectURL");
  return {.redirect_url = GURL(text.value_or(""))};
}

Verdict ReadRequestHeaders(const Details& answer) {
  const auto entries = base::Find<Details>(answer, "requestHeaders");
  return entries ? Verdict{.request_headers = ToRequestHeaders(*entries)} : Verdict();
}

Verdict ReadResponseHeaders(const std::string& received_status_line, const Details& answer) {
  Verdict verdict = ReadRedirect(answer);
  const auto entries = base::Find<Details>(answer, "responseHeaders");
  if (!entries) return verdict;

  net::HttpResponseHeaders& headers = verdict.response_headers.emplace(
      base::Find<std::string>(answer, "statusLine").value_or(received_status_line));
  for (const auto& [name, values] : *entries) {
    if (!values.is_array()) continue;
    headers.Remove(name);
    for (const base::Value& value : values) {
      if (const auto text = base::As<std::string>(value)) headers.Add(name, *text);
    }
  }
  return verdict;
}

}  // namespace

void OstrelNetworkDelegate::SetResponseListener(ResponseEventKind kind, URLPatterns patterns,
                                                ResponseListener listener) {
  response_listeners_.erase(kind);
  if (listener) response_listeners_[kind] = {std::move(patterns), std::move(listener)};
  UpdateInterests();
}

void OstrelNetworkDelegate::SetSimpleListener(SimpleEventKind kind, URLPatterns patterns,
                                              SimpleListener listener) {
  simple_listeners_.erase(kind);
  if (listener) simple_listeners_[kind] = {std::move(patterns), std::move(listener)};
  UpdateInterests();
}

void OstrelNetworkDelegate::UpdateInterests() {
  using enum SimpleEventKind;
  const auto has = [this](SimpleEventKind kind) { return simple_listeners_.contains(kind); };
  const Interests extra = ExtraInterests();
  SetInterests({
      .requests = !response_listeners_.empty() || !simple_listeners_.empty() || extra.requests,
      .responses = response_listeners_.contains(ResponseEventKind::kHeadersReceived) ||
                   has(kBeforeRedirect) || has(kResponseStarted) || has(kCompleted) ||
                   extra.responses,
  });
}

void OstrelNetworkDelegate::OnBeforeURLRequest(const net::URLRequest& request,
                                               VerdictCallback done) {
  HandleResponseEvent(ResponseEventKind::kBeforeRequest, request, nullptr, ReadRedirect,
                      std::move(done));
}

void OstrelNetworkDelegate::OnBeforeStartTransaction(const net::URLRequest& request,
                                                     VerdictCallback done) {
  HandleResponseEvent(ResponseEventKind::kBeforeSendHeaders, request, AddRequestHeaders,
                      ReadRequestHeaders, std::move(done));
}

void OstrelNetworkDelegate::OnStartTransaction(const net::URLRequest& request) {
  HandleSimpleEvent(SimpleEventKind::kSendHeaders, request, AddRequestHeaders);
}

void OstrelNetworkDelegate::OnHeadersReceived(const net::URLRequest& request,
                                              VerdictCallback done) {
  HandleResponseEvent(
      ResponseEventKind::kHeadersReceived, request, AddResponseHeaders,
      std::bind_front(ReadResponseHeaders, request.response().headers->GetStatusLine()),
      std::move(done));
}

void OstrelNetworkDelegate::OnBeforeRedirect(const net::URLRequest& request,
                                             const GURL& new_location) {
  HandleSimpleEvent(SimpleEventKind::kBeforeRedirect, request, [&](Details& details, auto&) {
    AddResponse(details, request);
    details["redirectURL"] = new_location.spec();
    if (const std::string& ip = request.response().remote_address; !ip.empty()) details["ip"] = ip;
  });
}

void OstrelNetworkDelegate::OnResponseStarted(const net::URLRequest& request) {
  HandleSimpleEvent(SimpleEventKind::kResponseStarted, request, AddResponse);
}

void OstrelNetworkDelegate::OnCompleted(const net::URLRequest& request, int result) {
  const net::ResponseInfo& response = request.response();
  if (result != net::OK || !response.headers) {
    HandleSimpleEvent(SimpleEventKind::kErrorOccurred, request, [&](Details& details, auto&) {
      details["fromCache"] = response.was_cached;
      details["error"] = net::ErrorToString(result);
    });
  } else if (!response.headers->HasRedirectCode()) {
    HandleSimpleEvent(SimpleEventKind::kCompleted, request, AddResponse);
  }
}

void OstrelNetworkDelegate::HandleResponseEvent(ResponseEventKind kind,
                                                const net::URLRequest& request,
                                                const DetailsFiller& fill, AnswerReader read,
                                                VerdictCallback done) {
  const ResponseListener* const listener = FindListener(response_listeners_, kind, request);
  if (!listener) return done({});

  Details details = MakeDetails(request);
  if (fill) fill(details, request);
  ResponseCallback on_answer = [read = std::move(read),
                                done = std::move(done)](const Details& answer) {
    const bool cancel = base::Find<bool>(answer, "cancel").value_or(false);
    done(cancel ? Verdict{.result = net::ERR_BLOCKED_BY_CLIENT} : read(answer));
  };
  base::Task ask = std::bind_front(*listener, std::move(details), std::move(on_answer));
  request.info().can_wait ? base::UiThread().PostTask(lifetime_.Guard(std::move(ask))) : ask();
}

void OstrelNetworkDelegate::HandleSimpleEvent(SimpleEventKind kind, const net::URLRequest& request,
                                              const DetailsFiller& fill) {
  const SimpleListener* const listener = FindListener(simple_listeners_, kind, request);
  if (!listener) return;

  Details details = MakeDetails(request);
  fill(details, request);
  base::UiThread().PostTask(lifetime_.Guard(std::bind_front(*listener, std::move(details))));
}

}  // namespace ostrel
