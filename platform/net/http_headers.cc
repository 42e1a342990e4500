/*
 * Keeps header lines in a flat list and takes status lines apart and puts them together again. Set
 * and AddLine both go through Add, the one place that appends to the list, so its checks hold for
 * each stored line. The MIME type and the redirect target are worked out from the stored headers
 * on each call.
 */
#include "platform/net/http_headers.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace net {
namespace {

// The length is given because the literal contains a NUL, where a plain conversion would stop.
constexpr std::string_view kLineBreakers("\r\n\0", 3);

// The predicate holds only a view of `name`, so it must not outlive the caller's string.
auto Named(std::string_view name) {
  return
      [name](const HttpHeaders::Line& line) { return base::EqualsIgnoringCase(line.name, name); };
}

// Takes the first word off `text`.
std::string_view TakeWord(std::string_view& text) {
  const std::string_view word = text.substr(0, text.find(' '));
  text = base::TrimWhitespace(text.substr(word.size()));
  return word;
}

}  // namespace

bool HttpHeaders::IsValidName(std::string_view name) {
  constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?={}";
  return !name.empty() && std::ranges::all_of(name, [&](unsigned char c) {
    return c > ' ' && c < 0x7f && kSeparators.find(c) == std::string_view::npos;
  });
}

bool HttpHeaders::IsValidValue(std::string_view value) {
  return value.find_first_of(kLineBreakers) == std::string_view::npos;
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
  const auto found = std::ranges::find_if(lines_, Named(name));
  if (found == lines_.end()) return std::nullopt;
  return found->value;
}

bool HttpHeaders::Set(std::string_view name, std::string_view value) {
  // Tested before Remove, so that a bad value leaves the old lines in place. A bad name removes
  // nothing, since no stored line can bear one. Neither argument may view a line stored here,
  // because Remove can free it before Add reads it.
  if (!IsValidValue(value)) return false;
  Remove(name);
  return Add(name, value);
}

bool HttpHeaders::Add(std::string_view name, std::string_view value) {
  if (!IsValidName(name) || !IsValidValue(value)) return false;
  lines_.push_back({std::string(name), std::string(base::TrimWhitespace(value))});
  return true;
}

bool HttpHeaders::AddLine(std::string_view line) {
  // Only the first colon splits, so a value may contain more of them.
  const size_t colon = line.find(':');
  return colon != std::string_view::npos && Add(base::TrimWhitespace(line.substr(0, colon)),
                                                base::TrimWhitespace(line.substr(colon + 1)));
}

void HttpHeaders::Remove(std::string_view name) { std::erase_if(lines_, Named(name)); }

HttpResponseHeaders::HttpResponseHeaders(std::string_view status_line) {
  // Cutting at the first break keeps it out of status_text_, which GetStatusLine writes out.
  status_line = status_line.substr(0, status_line.find_first_of(kLineBreakers));
  if (const std::string_view version = TakeWord(status_line); version.starts_with("HTTP/"))
    version_ = version;
  const std::optional<int> code = base::ParseInteger<int>(TakeWord(status_line));
  // An unreadable code discards the text too: "HTTP/1.0 42 Odd" becomes "HTTP/1.0 200 OK".
  const bool readable = code && *code >= 100 && *code <= 999;
  response_code_ = readable ? *code : 200;
  status_text_ = readable ? status_line : "OK";
}

HttpResponseHeaders::HttpResponseHeaders(int response_code, std::string_view status_text)
    : HttpResponseHeaders("HTTP/1.1 " + std::to_string(response_code) + " " +
                          std::string(status_text)) {}

std::string HttpResponseHeaders::GetStatusLine() const {
  const std::string line = version_ + " " + std::to_string(response_code_);
  return status_text_.empty() ? line : line + " " + status_text_;
}

std::string HttpResponseHeaders::GetMimeType() const {
  const std::string type = Get("Content-Type").value_or("");
  return base::ToLowerAscii(base::TrimWhitespace(std::string_view(type).substr(0, type.find(';'))));
}

bool HttpResponseHeaders::HasRedirectCode() const {
  // Codes such as 300 and 304 are left out, so GetRedirectLocation ignores a Location that comes
  // with them.
  constexpr int kCodes[] = {301, 302, 303, 307, 308};
  return std::ranges::count(kCodes, response_code_) > 0;
}

std::optional<std::string> HttpResponseHeaders::GetRedirectLocation() const {
  return HasRedirectCode() ? Get("Location") : std::nullopt;
}

}  // namespace net
