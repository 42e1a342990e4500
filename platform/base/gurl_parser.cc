#include "platform/base/gurl_parser.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/base/strings.h"
#include "platform/base/url_host.h"
#include "platform/base/url_util.h"

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kSlashes = "/\\";

constexpr std::string_view kEscapedInCredentials = " \"#'/:;<=>?@[\\]^`{|}";
constexpr std::string_view kEscapedInPath = " \"#<>?^`{|}";
constexpr std::string_view kEscapedInQuery = " \"#'<>";
constexpr std::string_view kEscapedInRef = " \"<>`";
constexpr std::string_view kEscapedInMailbox = " \"<>`{|}";

struct StandardSchemes {
  std::mutex mutex;
  std::set<std::string, std::less<>> names = {"chrome",
                                              "chrome-devtools",
                                              "chrome-extension",
                                              "devtools",
                                              "file",
                                              "filesystem",
                                              "ftp",
                                              "http",
                                              "http-so",
                                              "https",
                                              "https-so",
                                              "ws",
                                              "wss"};
};

StandardSchemes& GetStandardSchemes() {
  static StandardSchemes schemes;
  return schemes;
}

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAlphanumeric(char c) { return IsAlpha(c) || (c >= '0' && c <= '9'); }

bool IsUnreserved(char c) { return IsAlphanumeric(c) || std::string_view("-._~").find(c) != npos; }

bool IsEscape(std::string_view text) {
  return text.size() == 3 && text[0] == '%' && base::PercentDecode(text).size() == 1;
}

size_t CountSlashes(std::string_view text) {
  return std::min(text.find_first_not_of(kSlashes), text.size());
}

// Cuts `text` in front of the first of the `delimiters` and answers what came before.
std::string_view TakeUntil(std::string_view& text, std::string_view delimiters) {
  const std::string_view taken = text.substr(0, text.find_first_of(delimiters));
  text.remove_prefix(taken.size());
  return taken;
}

std::string RemoveWhitespace(std::string_view text) {
  const bool keeps_line_breaks = text.starts_with("data:");
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  std::string result(text);
  if (!keeps_line_breaks)
    std::erase_if(result, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
  return result;
}

// In lower case; empty when `text` does not start with a scheme and a colon.
std::string ExtractScheme(std::string_view text) {
  const auto end = std::ranges::find_if_not(
      text, [](char c) { return IsAlphanumeric(c) || c == '+' || c == '-' || c == '.'; });
  if (end == text.end() || *end != ':' || !IsAlpha(text.front())) return {};
  return base::ToLowerAscii({text.begin(), end});
}

// Decodes the escapes that nothing needs, but never so that a new escape appears.
std::string UnescapeUnreserved(std::string_view segment) {
  std::string result;
  for (size_t i = 0; i < segment.size(); ++i) {
    const std::string_view next = segment.substr(i, 3);
    const char decoded = IsEscape(next) ? base::PercentDecode(next)[0] : '%';
    if (!IsUnreserved(decoded)) {
      result += segment[i];
      continue;
    }
    i += 2;
    result += decoded;
    // The decoded character may be the second digit of a new escape, or the first.
    const size_t last = result.size() - 1;
    if (last >= 2 && IsEscape(result.substr(last - 2)))
      result.insert(last - 1, "25");
    else if (last >= 1 && IsEscape(result.substr(last - 1).append(segment.substr(i + 1, 1))))
      result.insert(last, "25");
  }
  return result;
}

std::string CanonicalizePath(std::string_view path) {
  if (CountSlashes(path) > 0) path.remove_prefix(1);
  const std::vector<std::string> segments = base::Split(path, kSlashes);

  std::string result = "/";
  for (const std::string& written : segments) {
    const std::string segment = UnescapeUnreserved(written);
    if (segment == "..") {
      if (result.size() > 1) result.resize(result.rfind('/', result.size() - 2) + 1);
    } else if (segment != ".") {
      result += base::PercentEncode(segment, kEscapedInPath);
      if (&written != &segments.back()) result += '/';
    }
  }
  return result;
}

}  // namespace

void GURL::AddStandardScheme(std::string scheme) {
  std::lock_guard lock(GetStandardSchemes().mutex);
  GetStandardSchemes().names.insert(base::ToLowerAscii(scheme));
}

bool GURL::Parser::IsStandardScheme(std::string_view scheme) {
  std::lock_guard lock(GetStandardSchemes().mutex);
  return GetStandardSchemes().names.contains(scheme);
}

int GURL::Parser::DefaultPort(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws" || scheme == "http-so") return 80;
  if (scheme == "https" || scheme == "wss" || scheme == "https-so") return 443;
  return scheme == "ftp" ? 21 : -1;
}

GURL::Parser::Tail::Tail(std::string_view text) : path(TakeUntil(text, "?#")) {
  if (text.starts_with('?')) query = TakeUntil(text, "#").substr(1);
  if (!text.empty()) ref = text.substr(1);
}

GURL GURL::Parser::Parse(std::string_view written) {
  const std::string text = RemoveWhitespace(written);
  const std::string scheme = ExtractScheme(text);
  if (scheme.empty()) return {};

  Parser parser;
  parser.url_.scheme_ = parser.Append("", scheme);
  parser.url_.spec_ += ':';
  const std::string_view rest = std::string_view(text).substr(scheme.size() + 1);
  if (scheme == "file")
    parser.ParseFile(rest);
  else if (scheme == "filesystem")
    parser.ParseFileSystem(rest);
  else if (IsStandardScheme(scheme))
    parser.ParseStandard(rest);
  else
    parser.ParseOpaque(rest);
  return std::move(parser.url_);
}

GURL GURL::Parser::Resolve(const GURL& base, std::string_view written) {
  if (!base.is_valid()) return {};
  const std::string text = RemoveWhitespace(written);
  std::string_view reference = text;
  if (reference.starts_with('#')) return Parse(base.GetWithoutRef().spec_ + text);

  const bool hierarchical = base.IsStandard() || base.path().starts_with('/');
  if (const std::string scheme = ExtractScheme(text); !scheme.empty()) {
    reference.remove_prefix(scheme.size() + 1);
    if (!hierarchical || !base.SchemeIs(scheme) || base.SchemeIsFileSystem() ||
        CountSlashes(reference) >= 2)
      return Parse(written);
  }
  if (!hierarchical) return {};
  if (CountSlashes(reference) >= 2) return Parse(base.scheme() + ':' + std::string(reference));

  // The host of a scheme that is not standard counts as path, but no reference replaces it.
  std::string root = base.spec_.substr(0, base.path_->begin);
  std::string path = base.path();
  if (!base.IsStandard() && path.starts_with("//")) {
    const size_t end = std::min(path.find('/', 2), path.size());
    root += path.substr(0, end);
    path = end < path.size() ? path.substr(end) : "/";
  }

  const std::string relative_path(TakeUntil(reference, "?#"));
  if (CountSlashes(relative_path) > 0)
    path = CanonicalizePath(relative_path);
  else if (!relative_path.empty())
    path = CanonicalizePath(path.substr(0, path.rfind('/') + 1) + relative_path);
  else if (base.has_query() && !reference.starts_with('?'))
    path += '?' + base.query();
  return Parse(root + path + std::string(reference));
}

void GURL::Parser::ParseStandard(std::string_view rest) {
  rest.remove_prefix(CountSlashes(rest));
  std::string_view authority = TakeUntil(rest, "/\\?#");
  url_.spec_ += "//";
  if (const size_t at = authority.rfind('@'); at != npos) {
    AppendCredentials(authority.substr(0, at));
    authority.remove_prefix(at + 1);
  }
  AppendHostAndPort(authority);
  if (!url_.has_host()) url_.valid_ = false;

  const Tail tail(rest);
  AppendPath(tail.path);
  AppendQueryAndRef(tail);
}

void GURL::Parser::ParseFile(std::string_view rest) {
  const size_t slashes = CountSlashes(rest);
  url_.spec_ += "//";
  if (slashes == 2) {
    rest.remove_prefix(slashes);
    AppendHost(TakeUntil(rest, kSlashes));
  } else if (slashes > 0) {
    rest.remove_prefix(slashes - 1);
  }

  const Tail tail(rest);
  AppendPath(tail.path);
  AppendQueryAndRef(tail);
}

// "filesystem:http://host/temporary/a" wraps "http://host/temporary" and has the path "/a".
void GURL::Parser::ParseFileSystem(std::string_view rest) {
  const GURL inner = ExtractScheme(rest) == "filesystem" ? GURL() : Parse(rest);
  const std::string path = inner.path();
  if (!inner.is_valid() || !inner.IsStandard() || path.size() < 2 || path[1] == '/') {
    url_.valid_ = false;
    return;
  }
  const size_t type_end = std::min(path.find('/', 1), path.size());
  url_.spec_ += inner.SchemeIsFile() ? "file:///" : inner.GetOrigin().spec_;
  url_.spec_ += path.substr(1, type_end - 1);
  AppendPath(path.substr(type_end));
  AppendQueryAndRef(Tail(rest));
}

void GURL::Parser::ParseOpaque(std::string_view rest) {
  const Tail tail(rest);
  const std::string_view reserved = url_.SchemeIs("mailto") ? kEscapedInMailbox : "";
  if (!tail.path.empty()) url_.path_ = Append("", base::PercentEncode(tail.path, reserved));
  AppendQueryAndRef(tail);
}

void GURL::Parser::AppendCredentials(std::string_view credentials) {
  if (credentials.empty() || credentials == ":") return;
  const std::string_view username = TakeUntil(credentials, ":");
  url_.username_ = Append("", base::PercentEncode(username, kEscapedInCredentials));
  if (credentials.size() > 1)
    url_.password_ = Append(":", base::PercentEncode(credentials.substr(1), kEscapedInCredentials));
  url_.spec_ += '@';
}

void GURL::Parser::AppendHostAndPort(std::string_view text) {
  const size_t colon = text.rfind(':');
  const size_t bracket = text.rfind(']');
  const bool has_port = colon != npos && (bracket == npos ? text[0] != '[' : colon > bracket);
  AppendHost(has_port ? text.substr(0, colon) : text);
  if (has_port) AppendPort(text.substr(colon + 1));
}

void GURL::Parser::AppendHost(std::string_view host) {
  const auto canonical = base::CanonicalizeHost(host);
  if (!canonical) url_.valid_ = false;
  url_.host_ = Append("", canonical ? *canonical : base::PercentEncode(host, " "));
}

void GURL::Parser::AppendPort(std::string_view port) {
  if (port.empty()) return;
  const auto number = base::ParseInteger<uint16_t>(port);
  if (!number) url_.valid_ = false;
  if (number != DefaultPort(url_.scheme()))
    url_.port_ = Append(":", number ? std::to_string(*number) : base::PercentEncode(port, " "));
}

void GURL::Parser::AppendPath(std::string_view path) {
  if (path.find('\0') != npos || path.find("%00") != npos) url_.valid_ = false;
  url_.path_ = Append("", CanonicalizePath(path));
}

void GURL::Parser::AppendQueryAndRef(const Tail& tail) {
  if (tail.query) url_.query_ = Append("?", base::PercentEncode(*tail.query, kEscapedInQuery));
  if (tail.ref) url_.ref_ = Append("#", base::PercentEncode(*tail.ref, kEscapedInRef));
}

GURL::Range GURL::Parser::Append(std::string_view prefix, std::string_view component) {
  url_.spec_ += prefix;
  const Range range{url_.spec_.size(), component.size()};
  url_.spec_ += component;
  return range;
}
