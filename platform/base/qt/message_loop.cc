#include "platform/base/message_loop.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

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

// Of the UI thread: how deep in events it is, and the tasks for after each, by its depth.
int g_event_depth = 0;
std::vector<std::pair<int, Task>> g_after_event;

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

void PostAfterEvent(Task task) {
  if (g_event_depth == 0) return UiThread().PostTask(std::move(task));
  g_after_event.emplace_back(g_event_depth, std::move(task));
}

HandlingEvent::HandlingEvent() { ++g_event_depth; }

// A task may handle events of its own, in a nested loop, and post for after them.
HandlingEvent::~HandlingEvent() {
  const int depth = --g_event_depth;
  while (true) {
    const auto due = std::ranges::find_if(
        g_after_event, [depth](const auto& entry) { return entry.first > depth; });
    if (due == g_after_event.end()) return;
    Task task = std::move(due->second);
    g_after_event.erase(due);
    task();
  }
}

}  // namespace base
