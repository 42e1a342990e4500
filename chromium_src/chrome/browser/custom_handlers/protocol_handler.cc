#include "chromium_src/chrome/browser/custom_handlers/protocol_handler.h"

#include "platform/base/strings.h"

namespace {

constexpr std::string_view kPlaceholder = "%s";

std::string EscapeQueryValue(std::string_view text) {
  constexpr std::string_view kPlain =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!'()*-._~";
  std::string escaped;
  for (const unsigned char byte : text) {
    if (kPlain.find(byte) != kPlain.npos)
      escaped += byte;
    else
      escaped += byte == ' ' ? "+" : base::StringPrintf("%%%02X", byte);
  }
  return escaped;
}

}  // namespace

ProtocolHandler::ProtocolHandler(std::string_view protocol, GURL url)
    : protocol_(base::ToLowerAscii(protocol)), url_(std::move(url)) {}

std::optional<ProtocolHandler> ProtocolHandler::Decode(const base::Value& value) {
  const auto protocol = base::Find<std::string>(value, "protocol");
  const auto url = base::Find<std::string>(value, "url");
  if (!protocol || !url) return std::nullopt;
  return ProtocolHandler(*protocol, GURL(*url));
}

base::Value ProtocolHandler::Encode() const {
  return {{"protocol", protocol_}, {"url", url_.possibly_invalid_spec()}};
}

GURL ProtocolHandler::TranslateUrl(const GURL& url) const {
  std::string translated = url_.spec();
  if (const size_t place = translated.find(kPlaceholder); place != translated.npos)
    translated.replace(place, kPlaceholder.size(), EscapeQueryValue(url.spec()));
  return GURL(translated);
}
