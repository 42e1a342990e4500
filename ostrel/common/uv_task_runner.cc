/*
 * Takes tasks from any thread under a mutex and wakes the loop through a uv_async_t, whose
 * callback runs them on the loop's thread.
 */
#include "ostrel/common/uv_task_runner.h"

namespace ostrel {

UvTaskRunner::UvTaskRunner(uv_loop_t& loop) {
  uv_async_init(&loop, &wakeup_,
                [](uv_async_t* handle) { static_cast<UvTaskRunner*>(handle->data)->RunTasks(); });
  wakeup_.data = this;
  uv_unref(reinterpret_cast<uv_handle_t*>(&wakeup_));
}

void UvTaskRunner::PostTask(base::Task task) {
  std::lock_guard lock(mutex_);
  if (closing_) return;
  tasks_.push_back(std::move(task));
  uv_async_send(&wakeup_);
}

void UvTaskRunner::Close(std::function<void()> closed) {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    tasks_.clear();
  }
  closed_ = std::move(closed);
  uv_close(reinterpret_cast<uv_handle_t*>(&wakeup_), [](uv_handle_t* handle) {
    std::exchange(static_cast<UvTaskRunner*>(handle->data)->closed_, nullptr)();
  });
}

void UvTaskRunner::RunTasks() {
  std::unique_lock lock(mutex_);
  // Libuv may merge several wakeups into one, so the whole queue is taken; it runs unlocked, so
  // that a task can post again without deadlock.
  const std::vector<base::Task> tasks = std::exchange(tasks_, {});
  lock.unlock();
  for (const base::Task& task : tasks) task();
}

}  // namespace ostrel
