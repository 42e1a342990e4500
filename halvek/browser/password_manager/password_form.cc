#include "halvek/browser/password_manager/password_form.h"

#include <chrono>

namespace halvek {

// Between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDeltaMicroseconds = 11644473600000000;

int64_t NowInStoreTime() {
  const auto since_1970 = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return since_1970.count() + kEpochDeltaMicroseconds;
}

std::string SignonRealmOf(const GURL& url) {
  if (!url.is_valid() || !url.has_host()) return {};
  std::string realm = url.scheme() + "://" + url.host();
  if (url.has_port()) realm += ":" + url.port();
  return realm + "/";
}

}  // namespace halvek
