#include "halvek/common/worker_loop.h"

namespace halvek {

std::shared_ptr<WorkerLoop> WorkerLoop::Create() {
  auto loop = std::make_shared<WorkerLoop>();
  if (uv_loop_init(&loop->loop_) != 0) return nullptr;
  uv_async_init(&loop->loop_, &loop->wakeup_, nullptr);
  return loop;
}

std::vector<base::Task> WorkerLoop::Wait() {
  uv_run(&loop_, UV_RUN_ONCE);
  std::lock_guard lock(mutex_);
  return std::exchange(tasks_, {});
}

void WorkerLoop::Close() {
  std::vector<base::Task> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(tasks_);
  }
  uv_close(reinterpret_cast<uv_handle_t*>(&wakeup_), nullptr);
  uv_run(&loop_, UV_RUN_DEFAULT);
  uv_loop_close(&loop_);
}

void WorkerLoop::PostTask(base::Task task) {
  std::lock_guard lock(mutex_);
  if (closed_) return;
  tasks_.push_back(std::move(task));
  uv_async_send(&wakeup_);
}

}  // namespace halvek
