#include "platform/base/message_loop.h"

#include <QCoreApplication>
#include <QEvent>
#include <mutex>

#include "platform/base/task_runner.h"

namespace base {
namespace {

struct TaskEvent : QEvent {
  explicit TaskEvent(Task task) : QEvent(QEvent::User), task(std::move(task)) {}
  Task task;
};

class TaskReceiver : public QObject {
  void customEvent(QEvent* event) override { static_cast<TaskEvent*>(event)->task(); }
};

class UiTaskRunner : public TaskRunner {
 public:
  void Open() {
    std::lock_guard lock(mutex_);
    receiver_ = std::make_unique<TaskReceiver>();
  }

  void Close() {
    // Dropped tasks may post as they go, so they must go outside the lock.
    std::unique_ptr<TaskReceiver> receiver;
    std::lock_guard lock(mutex_);
    receiver = std::move(receiver_);
  }

  void PostTask(Task task) override {
    std::lock_guard lock(mutex_);
    if (receiver_) QCoreApplication::postEvent(receiver_.get(), new TaskEvent(std::move(task)));
  }

 private:
  std::mutex mutex_;
  std::unique_ptr<TaskReceiver> receiver_;
};

const std::shared_ptr<UiTaskRunner>& Runner() {
  static const auto* const runner = new std::shared_ptr(std::make_shared<UiTaskRunner>());
  return *runner;
}

MessageLoop* g_loop = nullptr;

}  // namespace

TaskRunner& UiThread() { return *Runner(); }

MessageLoop::MessageLoop() {
  g_loop = this;
  Runner()->Open();
  TaskRunner::SetCurrent(Runner());
}

MessageLoop::~MessageLoop() {
  Runner()->Close();
  g_loop = nullptr;
}

MessageLoop& MessageLoop::Get() { return *g_loop; }

void MessageLoop::Run() { QCoreApplication::exec(); }

void MessageLoop::QuitWhenIdle() {
  UiThread().PostTask([] { QCoreApplication::exit(); });
}

}  // namespace base
