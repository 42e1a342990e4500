#include "platform/content/qt/network/post_data.h"

#include <algorithm>

#include "platform/base/strings.h"

namespace content {
namespace {

// Each character as one byte, if every one fits.
std::optional<std::string> ToLatin1(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
    } else if ((lead == 0xc2 || lead == 0xc3) && i + 1 < text.size()) {
      bytes += static_cast<char>(((lead & 0x03) << 6) | (text[++i] & 0x3f));
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

// Which no text has: controls other than tab, line breaks and form feed, and the C1 range.
bool LooksBinary(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7f) return true;
    if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0)
      return true;
  }
  return false;
}

// One part as the engine read it.
std::string PartToBytes(std::string_view text) {
  const std::optional<std::string> latin1 = ToLatin1(text);
  // Bytes that are valid UTF-8 would have been read as such. What could be either is taken for
  // text, unless it has characters that text does not.
  if (!latin1 || base::IsValidUtf8(*latin1) || !LooksBinary(text)) return std::string(text);
  return *latin1;
}

std::string MultipartBoundary(std::string_view content_type) {
  if (!base::ToLowerAscii(content_type).starts_with("multipart/")) return {};
  const size_t found = base::ToLowerAscii(content_type).find("boundary=");
  if (found == std::string_view::npos) return {};
  std::string_view boundary = content_type.substr(found + std::string_view("boundary=").size());
  boundary = base::TrimWhitespace(boundary.substr(0, boundary.find(';')));
  if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"')
    boundary = boundary.substr(1, boundary.size() - 2);
  return std::string(boundary);
}

// The engine leaves out a file that it reads from disk, where an empty file would be as empty.
bool IsFileLeftOut(std::string_view head, std::string_view body) {
  const size_t name = head.find("filename=\"");
  return name != std::string_view::npos && head.substr(name).find("filename=\"\"") != 0 &&
         (body.empty() || body == "\r\n");
}

}  // namespace

std::optional<std::string> PostDataToBytes(std::string_view text, std::string_view content_type) {
  const std::string boundary = MultipartBoundary(content_type);
  if (boundary.empty()) return PartToBytes(text);
  // A form's files are parts of their own, each after the head of a section.
  const std::string delimiter = "--" + boundary;
  std::string bytes;
  for (size_t start = 0;;) {
    const size_t end = std::min(text.find(delimiter, start), text.size());
    const std::string_view section = text.substr(start, end - start);
    const size_t head_end = section.find("\r\n\r\n");
    const size_t body_start = head_end == std::string_view::npos ? 0 : head_end + 4;
    if (IsFileLeftOut(section.substr(0, body_start), section.substr(body_start)))
      return std::nullopt;
    bytes += PartToBytes(section.substr(0, body_start));
    bytes += PartToBytes(section.substr(body_start));
    if (end == text.size()) break;
    bytes += delimiter;
    start = end + delimiter.size();
  }
  return bytes;
}

}  // namespace content
