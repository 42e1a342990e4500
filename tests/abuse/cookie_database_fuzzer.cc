#include <unistd.h>

#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/net/cookie_database.h"

// The input is a cookie file as the engine or we left it, or as a disk or a hand damaged it.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  static const std::filesystem::path folder = *base::CreateTemporaryDirectory("cookie-fuzz-");
  const std::filesystem::path path = folder / "Cookies";
  base::RemoveTree(folder);
  std::filesystem::create_directory(folder);
  CHECK(base::WriteFileAtomically(path, std::string_view(data, size)));

  const auto seal = [](std::string_view plain) { return "s" + std::string(plain); };
  const auto unseal = [](std::string_view sealed) -> std::optional<std::string> {
    if (!sealed.starts_with('s')) return std::nullopt;
    return std::string(sealed.substr(1));
  };
  constexpr double kNow = 1'700'000'000;
  auto database = net::CookieDatabase::Open(path, seal, unseal);
  CHECK(database);
  const std::vector<net::StoredCookie> cookies = database->ReadAll(kNow);
  CHECK(cookies.size() <= net::CookieDatabase::kMaxCookies);
  for (const net::StoredCookie& stored : cookies) {
    CHECK(stored.cookie.expiry && *stored.cookie.expiry > kNow);
    CHECK(stored.cookie.path.starts_with('/'));
    CHECK(!stored.cookie.domain.empty());
  }
  // What was read is written back whole.
  CHECK(database->ReplaceAll(cookies, kNow));
  CHECK(database->ReadAll(kNow).size() == cookies.size());
  return 0;
}
