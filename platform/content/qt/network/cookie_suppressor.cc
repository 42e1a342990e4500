/*
 * One filter on the profile's cookie store answers from a record that Suppress and SetPolicy
 * change from outside. The filter and each outstanding hold share ownership of that record, so a
 * hold can be released after the suppressor is gone. A suppressed URL is refused before the policy
 * is asked.
 */
#include "platform/content/qt/network/cookie_suppressor.h"

#include <QWebEngineCookieStore>

#include "platform/content/qt/conversions.h"

namespace content {

CookieSuppressor::Urls& CookieSuppressor::UrlsOf(EngineProfile& profile) {
  // The filter slows every request of the profile, so it is not there until it is needed.
  if (!profile.GetUserData<CookieSuppressor>())
    profile.SetUserData(std::make_unique<CookieSuppressor>(profile));
  return *profile.GetUserData<CookieSuppressor>()->urls_;
}

std::shared_ptr<void> CookieSuppressor::Suppress(EngineProfile& profile, const GURL& url) {
  UrlsOf(profile);
  const std::shared_ptr<Urls> urls = profile.GetUserData<CookieSuppressor>()->urls_;
  const std::lock_guard lock(urls->mutex);
  // The deleter runs although the pointer is null. It erases by iterator, so of two holds on one
  // URL the first release leaves the other in force.
  return {nullptr, [urls, entry = urls->entries.insert(ToQUrl(url.GetWithoutRef()))](void*) {
            const std::lock_guard lock(urls->mutex);
            urls->entries.erase(entry);
          }};
}

void CookieSuppressor::SetPolicy(EngineProfile& profile,
                                 std::shared_ptr<const ContentPolicy> policy) {
  if (policy && !policy->interests().storage) policy = nullptr;
  if (!policy && !profile.GetUserData<CookieSuppressor>()) return;
  Urls& urls = UrlsOf(profile);
  const std::lock_guard lock(urls.mutex);
  urls.policy = std::move(policy);
}

CookieSuppressor::CookieSuppressor(EngineProfile& profile) {
  profile.qt_profile().cookieStore()->setCookieFilter([urls = urls_](const auto& access) {
    std::shared_ptr<const ContentPolicy> policy;
    {
      const std::lock_guard lock(urls->mutex);
      if (urls->entries.contains(access.origin.adjusted(QUrl::RemoveFragment))) return false;
      // Copied, so that the policy is called outside the lock and outlives the call.
      policy = urls->policy;
    }
    return !policy || policy->AllowsStorage(ToGURL(access.origin), ToGURL(access.firstPartyUrl));
  });
}

}  // namespace content
