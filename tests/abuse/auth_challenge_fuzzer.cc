/*
 * Parses arbitrary bytes as a server's challenge and checks that neither scheme nor realm comes
 * out longer than the input.
 */
#include "platform/base/logging.h"
#include "platform/net/auth.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::string_view value(data, size);
  const net::AuthChallengeInfo challenge = net::ParseAuthChallenge(value, /*is_proxy=*/false);
  CHECK(challenge.scheme.size() <= size && challenge.realm.size() <= size);
  return 0;
}
