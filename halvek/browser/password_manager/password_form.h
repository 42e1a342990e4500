#pragma once

#include <cstdint>
#include <string>

#include "platform/base/gurl.h"

namespace halvek {

// One saved login, or a site whose logins the user chose never to save.
struct PasswordForm {
  enum class Scheme { kHtml = 0, kBasic = 1, kDigest = 2, kOther = 3 };

  Scheme scheme = Scheme::kHtml;
  // The origin that the login belongs to, such as "https://example.org/".
  std::string signon_realm;
  // The page that showed the form, without query and fragment.
  GURL origin;
  GURL action;
  std::string username_element;
  std::string username_value;
  std::string password_element;
  std::string password_value;
  bool preferred = false;
  bool blacklisted_by_user = false;
  // Microseconds since 1601-01-01 UTC.
  int64_t date_created = 0;
  int times_used = 0;

  // The key under which a store keeps at most one login.
  bool IsSameLogin(const PasswordForm& other) const {
    return origin == other.origin && username_element == other.username_element &&
           username_value == other.username_value && password_element == other.password_element &&
           signon_realm == other.signon_realm;
  }
};

// Microseconds since 1601-01-01 UTC, as the stores count time.
int64_t NowInStoreTime();

// "https://example.org:8443/" for any URL of that origin; empty for one without a host.
std::string SignonRealmOf(const GURL& url);

}  // namespace halvek
