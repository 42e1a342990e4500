#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/gurl.h"

// Writes the canonical text of a URL and notes where its components lie. It follows the engine,
// also where that differs from the URL Standard.
class GURL::Parser {
 public:
  static GURL Parse(std::string_view text);
  static GURL Resolve(const GURL& base, std::string_view reference);

  static bool IsStandardScheme(std::string_view scheme);
  // -1 when the scheme has none.
  static int DefaultPort(std::string_view scheme);

 private:
  // The text after the authority, taken apart.
  struct Tail {
    explicit Tail(std::string_view text);

    std::string_view path;
    std::optional<std::string_view> query, ref;
  };

  Parser() { url_.valid_ = true; }

  // These take what follows the scheme's colon.
  void ParseStandard(std::string_view rest);
  void ParseFile(std::string_view rest);
  void ParseFileSystem(std::string_view rest);
  void ParseOpaque(std::string_view rest);

  void AppendCredentials(std::string_view credentials);
  void AppendHostAndPort(std::string_view text);
  void AppendHost(std::string_view host);
  void AppendPort(std::string_view port);
  void AppendPath(std::string_view path);
  void AppendQueryAndRef(const Tail& tail);
  Range Append(std::string_view prefix, std::string_view component);

  GURL url_;
};
