/*
 * Checks which responses yield an authentication challenge, and which scheme and realm are read
 * from it. A table drives the single test: each row has a status code, one header and the expected
 * parts, and a null scheme stands for no challenge.
 */
#include "platform/net/auth.h"

#include <gmock/gmock.h>

namespace net {
namespace {

TEST(AuthChallenge, ReadsTheFirstChallenge) {
  // The header must match the status, WWW-Authenticate for 401 and Proxy-Authenticate for 407.
  // Only the first challenge counts, so the Negotiate row expects an empty realm although Basic
  // follows with one. A quote left open runs to the end of the value.
  const struct {
    int code;
    const char *name, *value, *scheme, *realm;
  } kCases[] = {
      {401, "WWW-Authenticate", R"(Basic realm="vault")", "basic", "vault"},
      {401, "www-authenticate", "Basic realm=plain, charset=UTF-8", "basic", "plain"},
      {401, "WWW-Authenticate", R"(Digest qop="auth", REALM="a, \"b\"", nonce=1)", "digest",
       R"(a, "b")"},
      {401, "WWW-Authenticate", R"(Negotiate, Basic realm="second")", "negotiate", ""},
      {401, "WWW-Authenticate", "NTLM", "ntlm", ""},
      {401, "WWW-Authenticate", R"(Basic realm="open)", "basic", "open"},
      {407, "Proxy-Authenticate", R"(Basic realm="gate")", "basic", "gate"},
      {401, "Proxy-Authenticate", "Basic", nullptr, nullptr},
      {407, "WWW-Authenticate", "Basic", nullptr, nullptr},
      {403, "WWW-Authenticate", "Basic", nullptr, nullptr},
      {401, "WWW-Authenticate", "", nullptr, nullptr},
  };
  for (const auto& [code, name, value, scheme, realm] : kCases) {
    HttpResponseHeaders headers(code, "");
    headers.Add(name, value);
    const std::optional<AuthChallengeInfo> challenge = ReadAuthChallenge(headers);
    ASSERT_EQ(challenge.has_value(), scheme != nullptr) << value;
    // Rows without a challenge hold null pointers, which must not reach the comparisons below.
    if (!challenge) continue;
    EXPECT_EQ(challenge->is_proxy, code == 407);
    EXPECT_EQ(challenge->scheme, scheme) << value;
    EXPECT_EQ(challenge->realm, realm) << value;
  }
}

}  // namespace
}  // namespace net
