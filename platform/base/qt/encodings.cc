/*
 * Converts between UTF-8, UTF-16, Base64 and hex digests with Qt's string, byte array and hash
 * classes, and returns standard strings that own their data.
 */
#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QString>

#include "platform/base/strings.h"

namespace base {

bool IsValidUtf8(std::string_view text) {
  return QByteArrayView(text.data(), text.size()).isValidUtf8();
}

std::u16string Utf8ToUtf16(std::string_view text) {
  // Does not report malformed input: Qt replaces or drops invalid sequences. IsValidUtf8 tells
  // beforehand.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdU16String();
}

std::string Utf16ToUtf8(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

std::string Base64Encode(std::string_view bytes) {
  // fromRawData does not copy; `bytes` need only last until the encoding is done.
  return QByteArray::fromRawData(bytes.data(), bytes.size()).toBase64().toStdString();
}

std::optional<std::string> Base64Decode(std::string_view text) {
  // Without this option Qt skips invalid characters. With it "TWFu" gives "Man", while "TW!u"
  // gives nothing.
  const auto result = QByteArray::fromBase64Encoding(QByteArray(text.data(), text.size()),
                                                     QByteArray::AbortOnBase64DecodingErrors);
  if (!result) return std::nullopt;
  return result.decoded.toStdString();
}

std::string Sha1Hex(std::string_view bytes) {
  const QByteArrayView view(bytes.data(), bytes.size());
  // Gives 40 lower-case digits, two for each of the 20 bytes.
  return QCryptographicHash::hash(view, QCryptographicHash::Sha1).toHex().toStdString();
}

std::string Sha256Hex(std::string_view bytes) {
  const QByteArrayView view(bytes.data(), bytes.size());
  return QCryptographicHash::hash(view, QCryptographicHash::Sha256).toHex().toStdString();
}

}  // namespace base
