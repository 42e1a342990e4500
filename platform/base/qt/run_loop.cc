/*
 * Blocks in a local Qt event loop; once the loop is gone, its quit task does nothing.
 */
#include "platform/base/run_loop.h"

#include <QEventLoop>
#include <QPointer>

namespace base {

void RunNestedLoop(const std::function<void(Task quit)>& start) {
  QEventLoop loop;
  start([loop = QPointer(&loop)] {
    // Queued, because a direct quit from inside `start`, before exec(), would be lost.
    if (loop) QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
}

}  // namespace base
