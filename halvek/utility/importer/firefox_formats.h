#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvek/browser/password_manager/password_form.h"

// The text formats of a Firefox profile, apart from the files that hold them.
namespace halvek {

// The value of the last entry `user_pref("name", "text")` of a "prefs.js" or "user.js", with its
// escapes undone, when that entry gives a string. An entry that does not parse is skipped up to
// its ";", as Firefox does.
std::optional<std::string> FindFirefoxStringPref(std::string_view prefs, std::string_view name);

// A saved login as "logins.json" or the older "signons.sqlite" holds it, its texts still sealed.
struct FirefoxLogin {
  enum class Sealing { kBase64 = 0, kKeyDatabase = 1 };

  // "https://example.org:8443"; older logins of HTTP authentication may lack the scheme.
  std::string hostname;
  // Empty for a login of a form.
  std::string http_realm;
  std::string form_action;
  std::string username_field;
  std::string password_field;
  // Base64, and then sealed as `sealing` says.
  std::string username;
  std::string password;
  Sealing sealing = Sealing::kKeyDatabase;
  // Milliseconds since 1970; 0 for none.
  int64_t time_created = 0;
  int times_used = 0;
};

// The logins of "logins.json". Nothing for text that is no such file; an entry without an address
// or its sealed texts is left out.
std::optional<std::vector<FirefoxLogin>> ParseFirefoxLogins(std::string_view json);

// Opens what the key database sealed; nothing when it cannot.
using FirefoxUnsealer = std::function<std::optional<std::string>(std::string_view sealed)>;

// The login as this browser keeps it. Nothing when its address is no web page's, or a text does
// not open.
std::optional<PasswordForm> ToPasswordForm(const FirefoxLogin& login,
                                           const FirefoxUnsealer& unseal);

}  // namespace halvek
