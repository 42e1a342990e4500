#include "platform/net/auth.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace net {
namespace {

constexpr int kUnauthorized = 401;
constexpr int kProxyAuthenticationRequired = 407;

// Takes a token or a quoted string off the front of `text`.
std::string TakeParameterValue(std::string_view& text) {
  if (!text.starts_with('"')) {
    const std::string_view token = text.substr(0, text.find(','));
    text.remove_prefix(token.size());
    return std::string(base::TrimWhitespace(token));
  }
  std::string value;
  size_t i = 1;
  for (; i < text.size() && text[i] != '"'; ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    value += text[i];
  }
  text.remove_prefix(std::min(i + 1, text.size()));
  return value;
}

}  // namespace

AuthChallengeInfo ParseAuthChallenge(std::string_view value, bool is_proxy) {
  AuthChallengeInfo challenge{.is_proxy = is_proxy};
  std::string_view rest = base::TrimWhitespace(value);
  const std::string_view scheme = rest.substr(0, rest.find_first_of(" ,"));
  challenge.scheme = base::ToLowerAscii(scheme);
  rest.remove_prefix(scheme.size());

  // Parameters run up to the next challenge, which starts with a word that has no "=".
  for (;;) {
    rest = base::TrimWhitespace(rest);
    while (rest.starts_with(',')) rest = base::TrimWhitespace(rest.substr(1));
    const size_t equals = rest.find('=');
    if (equals == std::string_view::npos) break;
    const std::string_view name = base::TrimWhitespace(rest.substr(0, equals));
    if (name.empty() || name.find_first_of(" ,") != std::string_view::npos) break;
    rest = base::TrimWhitespace(rest.substr(equals + 1));
    std::string parameter = TakeParameterValue(rest);
    if (base::EqualsIgnoringCase(name, "realm")) {
      challenge.realm = std::move(parameter);
      break;
    }
  }
  return challenge;
}

std::optional<AuthChallengeInfo> ReadAuthChallenge(const HttpResponseHeaders& headers) {
  const int code = headers.response_code();
  if (code != kUnauthorized && code != kProxyAuthenticationRequired) return std::nullopt;
  const bool is_proxy = code == kProxyAuthenticationRequired;
  const std::optional<std::string> value =
      headers.Get(is_proxy ? "Proxy-Authenticate" : "WWW-Authenticate");
  if (!value) return std::nullopt;
  AuthChallengeInfo challenge = ParseAuthChallenge(*value, is_proxy);
  if (challenge.scheme.empty()) return std::nullopt;
  return challenge;
}

}  // namespace net
