#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/gurl.h"
#include "platform/base/values.h"

// A web site that opens the URLs of a scheme. The handler without a scheme is the empty one.
class ProtocolHandler {
 public:
  ProtocolHandler() = default;
  ProtocolHandler(std::string_view protocol, GURL url);

  // Whether a web page may claim the scheme: one of a fixed list, or "web+" and letters. Any case.
  static bool IsWebScheme(std::string_view scheme);

  // The form that preferences keep.
  static std::optional<ProtocolHandler> Decode(const base::Value& value);
  base::Value Encode() const;

  const std::string& protocol() const { return protocol_; }
  const GURL& url() const { return url_; }

  // The handler's URL with `url` in place of its first "%s".
  GURL TranslateUrl(const GURL& url) const;

  bool operator==(const ProtocolHandler&) const = default;

 private:
  std::string protocol_;
  GURL url_;
};
