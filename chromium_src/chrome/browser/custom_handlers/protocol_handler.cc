/*
 * Describes a site that handles a scheme, converts it to and from its preference form, and builds
 * the URL that a request is redirected to. Schemes are lowercased on construction, so comparisons
 * and map keys do not depend on case.
 */
#include "chromium_src/chrome/browser/custom_handlers/protocol_handler.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace {

constexpr std::string_view kPlaceholder = "%s";

std::string EscapeQueryValue(std::string_view text) {
  constexpr std::string_view kPlain =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!'()*-._~";
  std::string escaped;
  // Bytes are unsigned so that those above 0x7F print as two digits: 0xC3 gives "%C3", not a
  // sign-extended number. A percent sign is escaped too, so "%20" becomes "%2520" and survives one
  // decoding.
  for (const unsigned char byte : text) {
    if (kPlain.find(byte) != kPlain.npos)
      escaped += byte;
    else
      escaped += byte == ' ' ? "+" : base::StringPrintf("%%%02X", byte);
  }
  return escaped;
}

// The schemes that web pages may take over, besides their own "web+" ones.
constexpr std::string_view kWebSchemes[] = {
    "bitcoin", "ftp",    "ftps", "geo",  "im",   "irc",         "ircs", "magnet",
    "mailto",  "matrix", "mms",  "news", "nntp", "openpgp4fpr", "sftp", "sip",
    "sms",     "smsto",  "ssh",  "tel",  "urn",  "webcal",      "wtai", "xmpp",
};

}  // namespace

bool ProtocolHandler::IsWebScheme(std::string_view scheme) {
  const std::string lower = base::ToLowerAscii(scheme);
  constexpr std::string_view kOwnPrefix = "web+";
  // "web+" alone fails the size test and is then not found in the list. "web+Foo" passes after
  // lowercasing; "web+a1" does not.
  if (lower.starts_with(kOwnPrefix) && lower.size() > kOwnPrefix.size())
    return std::ranges::all_of(lower.substr(kOwnPrefix.size()),
                               [](char c) { return c >= 'a' && c <= 'z'; });
  return std::ranges::find(kWebSchemes, lower) != std::end(kWebSchemes);
}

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
  // With "?u=%s", the URL "tel:123" gives "?u=tel%3A123". A handler URL without the placeholder is
  // used as it is.
  if (const size_t place = translated.find(kPlaceholder); place != translated.npos)
    translated.replace(place, kPlaceholder.size(), EscapeQueryValue(url.spec()));
  return GURL(translated);
}
