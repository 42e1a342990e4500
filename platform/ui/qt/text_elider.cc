/*
 * Cuts text at its head to fit `width` pixels in the default font.
 */
#include "platform/ui/text_elider.h"

#include <QFontMetrics>

namespace gfx {

std::string ElideHead(const std::string& text, int width) {
  return QFontMetrics(QFont())
      .elidedText(QString::fromStdString(text), Qt::ElideLeft, width)
      .toStdString();
}

}  // namespace gfx
