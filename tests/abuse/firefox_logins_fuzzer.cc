#include "halvek/utility/importer/firefox_formats.h"
#include "platform/base/logging.h"

// Any bytes: every login that comes out belongs to a web page's origin and has a password, whether
// its texts unseal or not.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const auto logins = halvek::ParseFirefoxLogins(std::string_view(data, size));
  if (!logins) return 0;
  bool refuse = false;
  const halvek::FirefoxUnsealer unseal =
      [&](std::string_view sealed) -> std::optional<std::string> {
    refuse = !refuse;
    if (refuse) return std::nullopt;
    return std::string(sealed);
  };
  for (const halvek::FirefoxLogin& login : *logins) {
    const std::optional<halvek::PasswordForm> form = halvek::ToPasswordForm(login, unseal);
    if (!form) continue;
    CHECK(form->origin.is_valid() && form->origin.has_host());
    CHECK(form->signon_realm.starts_with(form->origin.spec()));
    CHECK(!form->password_value.empty());
  }
  return 0;
}
