#include "platform/net/filename_util.h"

#include <QMimeDatabase>
#include <QRegularExpression>

namespace net {
namespace {

constexpr qsizetype kMaxNameBytes = 255;
constexpr qsizetype kMaxExtensionLength = 16;

QString ExtensionFor(std::string_view mime_type) {
  const QMimeType type = QMimeDatabase().mimeTypeForName(QString::fromUtf8(mime_type));
  return type.isDefault() || type.preferredSuffix().isEmpty() ? "" : '.' + type.preferredSuffix();
}

}  // namespace

std::string GenerateFileName(std::string_view suggested_name, std::string_view mime_type) {
  static const QRegularExpression illegal(R"([/\\:*?"<>|\p{Cc}\p{Cf}])");
  static const QRegularExpression loose_ends(R"(^[.\s]+|[.\s]+$)");
  QString name = QString::fromUtf8(suggested_name).replace(illegal, "_").remove(loose_ends);
  if (name.isEmpty()) name = "download";
  if (!name.contains('.')) name += ExtensionFor(mime_type);

  const qsizetype dot = name.lastIndexOf('.');
  const QString extension = dot < 0 || name.size() - dot > kMaxExtensionLength ? "" : name.mid(dot);
  QString stem = name.chopped(extension.size()).left(kMaxNameBytes);
  while ((stem + extension).toUtf8().size() > kMaxNameBytes || stem.back().isHighSurrogate())
    stem.chop(1);
  return (stem + extension).toStdString();
}

}  // namespace net
