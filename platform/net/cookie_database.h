#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/cookie_store.h"

namespace sql {
class Database;
}

namespace net {

enum class CookieSameSite { kUnspecified = -1, kNone = 0, kLax = 1, kStrict = 2 };
enum class CookiePriority { kLow = 0, kMedium = 1, kHigh = 2 };
enum class CookieSourceScheme { kUnset = 0, kNonSecure = 1, kSecure = 2 };

// A cookie that lasts beyond the session, with all that the engine keeps of it.
struct StoredCookie {
  Cookie cookie;  // Always with an expiry.
  CookieSameSite same_site = CookieSameSite::kUnspecified;
  CookiePriority priority = CookiePriority::kMedium;
  CookieSourceScheme source_scheme = CookieSourceScheme::kUnset;
  int source_port = -1;  // None known.
  bool same_party = false;
};

// The file "Cookies" of a browser context, in the engine's own layout, with every value sealed.
// Session cookies are never in it. Not for use from two threads at once.
class CookieDatabase {
 public:
  using Seal = std::function<std::string(std::string_view plain)>;
  using Unseal = std::function<std::optional<std::string>(std::string_view sealed)>;

  // The most that is read back, as many as the engine keeps.
  static constexpr size_t kMaxCookies = 3300;
  static constexpr uintmax_t kMaxFileSize = 64 << 20;

  // Takes over a file that the engine wrote with values in clear, one in an older layout, or one
  // that is damaged: what can be read of its lasting cookies is sealed into a new file that
  // replaces it. A file that is no cookie database is kept aside as
  // "Cookies.bad" ("Cookies.2.bad" and so on beside earlier ones) and a new one begun. Null when
  // none can be written at all.
  static std::unique_ptr<CookieDatabase> Open(const std::filesystem::path& path, Seal seal,
                                              Unseal unseal);
  ~CookieDatabase();

  // Those that have not expired by `now` (seconds since 1970), the oldest first. A cookie whose
  // value cannot be unsealed, or that the engine could not have stored, is left out.
  std::vector<StoredCookie> ReadAll(double now);
  // Makes the file hold these and nothing else. A cookie that was already there keeps its place
  // among the others.
  bool ReplaceAll(std::span<const StoredCookie> cookies, double now);

 private:
  CookieDatabase(std::unique_ptr<sql::Database> database, Seal seal, Unseal unseal);

  std::unique_ptr<sql::Database> database_;
  const Seal seal_;
  const Unseal unseal_;
};

}  // namespace net
