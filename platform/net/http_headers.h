#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// Header lines in order. Names compare without case. A line whose name is no HTTP token, or whose
// value holds CR, LF or NUL, is never taken, so whatever is in here is safe to send.
class HttpHeaders {
 public:
  struct Line {
    std::string name;
    std::string value;
    bool operator==(const Line&) const = default;
  };

  static bool IsValidName(std::string_view name);
  static bool IsValidValue(std::string_view value);

  // The first value of that name.
  std::optional<std::string> Get(std::string_view name) const;

  // These answer whether the line was taken. Set replaces the lines of that name.
  bool Set(std::string_view name, std::string_view value);
  bool Add(std::string_view name, std::string_view value);
  // Takes "Name: value".
  bool AddLine(std::string_view line);

  void Remove(std::string_view name);

  const std::vector<Line>& lines() const { return lines_; }

  bool operator==(const HttpHeaders&) const = default;

 private:
  std::vector<Line> lines_;
};

class HttpRequestHeaders : public HttpHeaders {};

class HttpResponseHeaders : public HttpHeaders {
 public:
  // What cannot be read of `status_line` is taken from "HTTP/1.1 200 OK".
  explicit HttpResponseHeaders(std::string_view status_line = "HTTP/1.1 200 OK");
  HttpResponseHeaders(int response_code, std::string_view status_text);

  std::string GetStatusLine() const;
  int response_code() const { return response_code_; }
  const std::string& status_text() const { return status_text_; }

  // Content-Type without its parameters, in lower case.
  std::string GetMimeType() const;

  bool HasRedirectCode() const;
  // Where a redirect leads; nothing for any other response.
  std::optional<std::string> GetRedirectLocation() const;

  bool operator==(const HttpResponseHeaders&) const = default;

 private:
  std::string version_ = "HTTP/1.1";
  int response_code_ = 200;
  std::string status_text_;
};

}  // namespace net
