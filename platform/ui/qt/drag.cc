/*
 * Starts a drag of local files out of the window that holds the view, offering them as file URLs
 * with the icon as the drag picture.
 */
#include "platform/ui/drag.h"

#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include "platform/ui/qt/image_conversions.h"
#include "platform/ui/qt/widget_view.h"

namespace ui {

void DragFileItems(const std::vector<std::filesystem::path>& files, const gfx::Image& icon,
                   View& view) {
  // Without a button held, nothing would end the drag but the next click.
  if (QGuiApplication::mouseButtons() == Qt::NoButton) return;
  QList<QUrl> urls;
  for (const std::filesystem::path& file : files)
    urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  auto* const data = new QMimeData;
  data->setUrls(urls);

  QWidget* const window = WidgetView::WidgetOf(view).window();
  QDrag drag(window);
  drag.setMimeData(data);
  drag.setPixmap(QPixmap::fromImage(gfx::ToQImage(icon)));
  // Blocks until the drag ends, running events meanwhile. Targets may copy or link but not move,
  // and copying is the default.
  drag.exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
}

}  // namespace ui
