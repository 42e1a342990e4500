#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string_view>

#include "platform/base/gurl.h"
#include "platform/content/content_policy.h"
#include "platform/content/qt/engine_profile.h"

namespace content {

// The engine puts the profile's cookies in place of whatever Cookie header we give a request,
// unless it is denied them for that URL. It is also where the context's policy keeps documents from
// cookies and the other kinds of storage.
class CookieSuppressor {
 public:
  static constexpr std::string_view kUserDataKey = "CookieSuppressor";

  // Denies them for as long as the result is held.
  [[nodiscard]] static std::shared_ptr<void> Suppress(EngineProfile& profile, const GURL& url);

  // Null, or one that is not interested, allows all.
  static void SetPolicy(EngineProfile& profile, std::shared_ptr<const ContentPolicy> policy);

  explicit CookieSuppressor(EngineProfile& profile);

 private:
  // The engine asks on a thread of its own.
  struct Urls {
    std::mutex mutex;
    std::multiset<QUrl> entries;
    std::shared_ptr<const ContentPolicy> policy;
  };

  static Urls& UrlsOf(EngineProfile& profile);

  const std::shared_ptr<Urls> urls_ = std::make_shared<Urls>();
};

}  // namespace content
