/*
 * Keeps a current runner per thread and provides two background runners, for files and for
 * captures. PostTask queues under a mutex and wakes the thread, which takes one task at a time and
 * runs it after releasing the lock, so a task may post more.
 */
#include "platform/base/task_runner.h"

#include <pthread.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace base {
namespace {

thread_local std::shared_ptr<TaskRunner> g_current;

// A thread that starts with its first task and lasts as long as the process.
class BackgroundThread : public TaskRunner {
 public:
  explicit BackgroundThread(const char* name) : name_(name) {}

  void PostTask(Task task) override {
    std::lock_guard lock(mutex_);
    // The new thread blocks on the mutex until the first task is queued.
    if (!std::exchange(started_, true)) std::thread([this] { Run(); }).detach();
    tasks_.push_back(std::move(task));
    has_tasks_.notify_one();
  }

 private:
  // Sets no current runner, so a task here that wants PostTaskAndReply must first have one set.
  void Run() {
    pthread_setname_np(pthread_self(), name_);
    while (true) NextTask()();
  }

  Task NextTask() {
    std::unique_lock lock(mutex_);
    has_tasks_.wait(lock, [this] { return !tasks_.empty(); });
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
  }

  const char* const name_;
  std::mutex mutex_;
  std::condition_variable has_tasks_;
  std::deque<Task> tasks_;
  bool started_ = false;
};

}  // namespace

const std::shared_ptr<TaskRunner>& TaskRunner::Current() { return g_current; }

void TaskRunner::SetCurrent(std::shared_ptr<TaskRunner> runner) { g_current = std::move(runner); }

TaskRunner& FileThread() {
  // Never deleted, because the detached thread may use its mutex and queue until the process ends.
  static auto* const thread = new BackgroundThread("File");
  return *thread;
}

TaskRunner& CaptureThread() {
  static auto* const thread = new BackgroundThread("Capture");
  return *thread;
}

// Must not be called on the file thread, which would then wait for itself.
void FlushFileThread() {
  // Shared, so the promise outlives set_value() even if the waiter wakes and returns first.
  const auto reached = std::make_shared<std::promise<void>>();
  FileThread().PostTask([reached] { reached->set_value(); });
  reached->get_future().wait();
}

}  // namespace base
