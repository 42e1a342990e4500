/*
 * Reads and writes the system clipboard, or the X selection, through Qt's QMimeData. The reading
 * methods go through DataOf, which asks Qt afresh on each call, so two reads in a row may see the
 * contents of different owners. Write gathers all formats into one object and hands it over in a
 * single step, so that they replace the old contents together. Nothing is cached here between
 * calls.
 */
#include "platform/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringConverter>
#include <algorithm>

#include "platform/ui/qt/image_conversions.h"

namespace ui {
namespace {

constexpr char kRtfFormat[] = "text/rtf";
// The URL and the title, a line each.
constexpr char kBookmarkFormat[] = "_NETSCAPE_URL";

QClipboard::Mode ToMode(Clipboard::Type type) {
  return type == Clipboard::Type::kSelection ? QClipboard::Selection : QClipboard::Clipboard;
}

const QMimeData& DataOf(Clipboard::Type type) {
  static const QMimeData* const nothing = new QMimeData;
  const QMimeData* const data = QGuiApplication::clipboard()->mimeData(ToMode(type));
  return data ? *data : *nothing;
}

// HTML that was copied on another system starts with a header of byte offsets.
std::string ExtractFragment(std::string markup) {
  // Stopping at the first "<" keeps the match inside the header, so markup that merely mentions
  // these words is left alone.
  static const QRegularExpression header(
      R"(\AVersion:[^<]*StartFragment:(-?\d+)\s+EndFragment:(-?\d+))");
  const QRegularExpressionMatch offsets = header.match(QString::fromStdString(markup));
  if (!offsets.hasMatch()) return markup;
  const qint64 size = markup.size();
  // The offsets count bytes, so they are applied to the UTF-8 string and not to a QString.
  // Clamping keeps substr in range: in 200 bytes, offsets -1 and 500 become 0 and 200, and an end
  // before the start gives an empty string.
  const qint64 start = std::clamp<qint64>(offsets.captured(1).toLongLong(), 0, size);
  const qint64 end = std::clamp<qint64>(offsets.captured(2).toLongLong(), start, size);
  return markup.substr(start, end - start);
}

}  // namespace

std::vector<std::string> Clipboard::ReadAvailableFormats() const {
  // The verbs of X's protocol, and Qt's own name for an image in any format.
  const QStringList no_formats = {"MULTIPLE", "SAVE_TARGETS", "TARGETS", "TIMESTAMP",
                                  "application/x-qt-image"};
  std::vector<std::string> formats;
  for (const QString& format : DataOf(type_).formats()) {
    if (!no_formats.contains(format)) formats.push_back(format.toStdString());
  }
  return formats;
}

bool Clipboard::IsFormatAvailable(const std::string& format) const {
  return DataOf(type_).hasFormat(QString::fromStdString(format));
}

std::string Clipboard::ReadData(const std::string& format) const {
  return DataOf(type_).data(QString::fromStdString(format)).toStdString();
}

std::string Clipboard::ReadText() const { return DataOf(type_).text().toStdString(); }

std::string Clipboard::ReadRtf() const { return ReadData(kRtfFormat); }

std::string Clipboard::ReadHtml() const {
  // Browsers write UTF-8 whatever charset the markup names, or UTF-16 with a byte order mark.
  const QByteArray bytes = DataOf(type_).data("text/html");
  QStringDecoder decode(QStringDecoder::encodingForData(bytes).value_or(QStringDecoder::Utf8));
  return ExtractFragment(QString(decode(bytes)).toStdString());
}

Clipboard::Bookmark Clipboard::ReadBookmark() const {
  const QString lines = DataOf(type_).data(kBookmarkFormat);
  // Everything after the first line break is the title, even further breaks; with no break the
  // title is empty.
  return {.title = lines.section('\n', 1).toStdString(),
          .url = lines.section('\n', 0, 0).toStdString()};
}

gfx::Image Clipboard::ReadImage() const {
  return gfx::FromQImage(DataOf(type_).imageData().value<QImage>());
}

void Clipboard::Write(const Contents& contents) {
  auto data = std::make_unique<QMimeData>();
  if (contents.text) data->setText(QString::fromStdString(*contents.text));
  if (const auto& bookmark = contents.bookmark) {
    data->setData(kBookmarkFormat,
                  QByteArray::fromStdString(bookmark->url + "\n" + bookmark->title));
  }
  if (contents.rtf) data->setData(kRtfFormat, QByteArray::fromStdString(*contents.rtf));
  if (contents.html) data->setHtml(QString::fromStdString(*contents.html));
  if (!contents.image.IsEmpty()) {
    data->setData("image/png", QByteArray::fromStdString(contents.image.ToPng()));
    data->setImageData(gfx::ToQImage(contents.image));
  }
  // Contents with nothing in them leave the clipboard as it was; Clear is the way to empty it.
  if (data->formats().empty()) return;
  // Qt takes ownership of the data here.
  QGuiApplication::clipboard()->setMimeData(data.release(), ToMode(type_));
}

void Clipboard::Clear() { QGuiApplication::clipboard()->clear(ToMode(type_)); }

}  // namespace ui
