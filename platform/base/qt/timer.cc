/*
 * Keeps the pending task and a Qt timer in one QObject, which gets the timer's events.
 */
#include "platform/base/timer.h"

#include <QBasicTimer>
#include <QObject>

namespace base {

class OneShotTimer::Backend : public QObject {
 public:
  QBasicTimer timer;
  Task task;

 private:
  void timerEvent(QTimerEvent*) override {
    // A QBasicTimer goes on firing until it is stopped.
    timer.stop();
    // The task is moved out before it runs, since it may start this timer again or destroy it
    // together with this object.
    std::exchange(task, nullptr)();
  }
};

OneShotTimer::OneShotTimer() : backend_(std::make_unique<Backend>()) {}

OneShotTimer::~OneShotTimer() = default;

void OneShotTimer::Start(std::chrono::milliseconds delay, Task task) {
  backend_->task = std::move(task);
  backend_->timer.start(delay.count(), backend_.get());
}

void OneShotTimer::Stop() {
  backend_->timer.stop();
  backend_->task = nullptr;
}

bool OneShotTimer::IsRunning() const { return backend_->timer.isActive(); }

}  // namespace base
