#include "platform/content/qt/network/cookie_suppressor.h"

#include <QWebEngineCookieStore>

#include "platform/content/qt/conversions.h"

namespace content {

std::shared_ptr<void> CookieSuppressor::Suppress(EngineProfile& profile, const GURL& url) {
  // The filter slows every request of the profile, so it is not there until it is needed.
  if (!profile.GetUserData<CookieSuppressor>())
    profile.SetUserData(std::make_unique<CookieSuppressor>(profile));

  const std::shared_ptr<Urls> urls = profile.GetUserData<CookieSuppressor>()->urls_;
  const std::lock_guard lock(urls->mutex);
  return {nullptr, [urls, entry = urls->entries.insert(ToQUrl(url.GetWithoutRef()))](void*) {
            const std::lock_guard lock(urls->mutex);
            urls->entries.erase(entry);
          }};
}

CookieSuppressor::CookieSuppressor(EngineProfile& profile) {
  profile.qt_profile().cookieStore()->setCookieFilter([urls = urls_](const auto& access) {
    const std::lock_guard lock(urls->mutex);
    return !urls->entries.contains(access.origin.adjusted(QUrl::RemoveFragment));
  });
}

}  // namespace content
