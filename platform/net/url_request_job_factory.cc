#include "platform/net/url_request_job_factory.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace net {
namespace {

// The engine serves these whatever the factory holds.
bool IsInternalScheme(std::string_view scheme) {
  constexpr std::string_view kSchemes[] = {
      "about",        "blob",       "chrome", "chrome-extension", "devtools", "filesystem",
      "halvek-reply", "javascript", "qrc",    "view-source"};
  return std::ranges::count(kSchemes, scheme) > 0;
}

// The engine serves these unless it is held back.
constexpr std::string_view kNativeSchemes[] = {"data", "file", "http", "https", "ws", "wss"};

bool IsNativeScheme(std::string_view scheme) {
  return std::ranges::count(kNativeSchemes, scheme) > 0;
}

}  // namespace

bool IsCustomScheme(const std::string& scheme) {
  return !scheme.empty() && GURL(scheme + "://host/").scheme() == scheme &&
         !IsInternalScheme(scheme) && !IsNativeScheme(scheme);
}

bool URLRequestJobFactory::SetProtocolHandler(const std::string& scheme,
                                              std::unique_ptr<ProtocolHandler> handler) {
  if (IsHandledProtocol(scheme)) return false;
  handlers_[scheme] = std::move(handler);
  if (on_change_) on_change_();
  return true;
}

bool URLRequestJobFactory::RemoveProtocolHandler(const std::string& scheme) {
  if (!handlers_.erase(scheme)) return false;
  if (on_change_) on_change_();
  return true;
}

void URLRequestJobFactory::SetInterceptors(Handlers interceptors) {
  interceptors_ = std::move(interceptors);
  if (on_change_) on_change_();
}

bool URLRequestJobFactory::IsHandledProtocol(const std::string& scheme) const {
  return handlers_.contains(scheme) || IsInternalScheme(scheme);
}

bool URLRequestJobFactory::IsSafeRedirectTarget(const GURL& url) const {
  const ProtocolHandler* const handler = FindHandler(url.scheme());
  return !handler || handler->IsSafeRedirectTarget();
}

std::unique_ptr<URLRequestJob> URLRequestJobFactory::CreateJob(URLRequest& request) const {
  const ProtocolHandler* const handler = FindHandler(request.url().scheme());
  return handler ? handler->CreateJob(request) : nullptr;
}

bool URLRequestJobFactory::EngineCanServe(const GURL& url) const {
  return std::ranges::none_of(GetWildcards(url.scheme()), [&](const std::string& wildcard) {
    return base::MatchesWildcard(url.GetWithoutRef().spec(), wildcard);
  });
}

std::vector<std::string> URLRequestJobFactory::GetWildcards() const {
  std::vector<std::string> schemes = GetCustomSchemes();
  schemes.insert(schemes.end(), std::begin(kNativeSchemes), std::end(kNativeSchemes));
  std::vector<std::string> wildcards;
  for (const std::string& scheme : schemes)
    std::ranges::move(GetWildcards(scheme), std::back_inserter(wildcards));
  return wildcards;
}

std::vector<std::string> URLRequestJobFactory::GetCustomSchemes() const {
  std::vector<std::string> schemes;
  for (const auto& [scheme, interceptor] : interceptors_) schemes.push_back(scheme);
  for (const auto& [scheme, handler] : handlers_) {
    if (IsCustomScheme(scheme) && !interceptors_.contains(scheme)) schemes.push_back(scheme);
  }
  return schemes;
}

const ProtocolHandler* URLRequestJobFactory::FindHandler(const std::string& scheme) const {
  for (const Handlers* handlers : {&interceptors_, &handlers_}) {
    if (const auto found = handlers->find(scheme); found != handlers->end())
      return found->second.get();
  }
  return nullptr;
}

std::vector<std::string> URLRequestJobFactory::GetWildcards(const std::string& scheme) const {
  const ProtocolHandler* const handler = FindHandler(scheme);
  if (!handler) {
    // A native scheme whose handler was removed must not fall back to the engine.
    if (IsNativeScheme(scheme)) return {scheme + ":*"};
    return {};
  }
  std::vector<std::string> wildcards = handler->GetWildcards();
  for (std::string& wildcard : wildcards) wildcard.insert(0, scheme + ":");
  return wildcards;
}

}  // namespace net
