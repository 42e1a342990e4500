#include "platform/net/mime_types.h"

#include <QMimeDatabase>
#include <map>

#include "platform/base/strings.h"

namespace net {

std::string GetMimeTypeFromExtension(std::string_view extension) {
  // What pages are made of must not depend on the desktop's database.
  static const std::map<std::string_view, std::string_view> kWebTypes = {
      {"css", "text/css"},        {"gif", "image/gif"},      {"htm", "text/html"},
      {"html", "text/html"},      {"ico", "image/x-icon"},   {"jpeg", "image/jpeg"},
      {"jpg", "image/jpeg"},      {"js", "text/javascript"}, {"json", "application/json"},
      {"mjs", "text/javascript"}, {"mp3", "audio/mpeg"},     {"mp4", "video/mp4"},
      {"ogg", "audio/ogg"},       {"png", "image/png"},      {"svg", "image/svg+xml"},
      {"svgz", "image/svg+xml"},  {"txt", "text/plain"},     {"wasm", "application/wasm"},
      {"wav", "audio/wav"},       {"webm", "video/webm"},    {"webp", "image/webp"},
      {"woff", "font/woff"},      {"woff2", "font/woff2"},   {"xhtml", "application/xhtml+xml"},
      {"xml", "text/xml"},
  };
  if (extension.empty()) return {};
  const std::string key = base::ToLowerAscii(extension);
  if (const auto found = kWebTypes.find(key); found != kWebTypes.end())
    return std::string(found->second);

  const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString("file." + key),
                                                         QMimeDatabase::MatchExtension);
  return type.isDefault() ? std::string() : type.name().toStdString();
}

std::string GetMimeTypeFromFile(const std::filesystem::path& path) {
  const std::string extension = path.extension();
  return extension.empty() ? std::string() : GetMimeTypeFromExtension(extension.substr(1));
}

std::vector<std::string> GetExtensionsForMimeType(std::string_view mime_type) {
  const QString name = QString::fromStdString(base::ToLowerAscii(mime_type));
  QStringList suffixes = QMimeDatabase().mimeTypeForName(name).suffixes();
  if (name.endsWith("/*")) {
    for (const QMimeType& type : QMimeDatabase().allMimeTypes()) {
      if (type.name().startsWith(name.chopped(1))) suffixes << type.suffixes();
    }
  }
  std::vector<std::string> extensions;
  for (const QString& suffix : suffixes) extensions.push_back(suffix.toStdString());
  return extensions;
}

}  // namespace net
