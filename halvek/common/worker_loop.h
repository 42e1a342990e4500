#pragma once

#include <uv.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/task_runner.h"

namespace halvek {

// The event loop of a worker's thread. It is libuv's, because V8's own tasks come that way.
class WorkerLoop : public base::TaskRunner {
 public:
  // Null when the process is out of descriptors. The loop takes tasks from the start.
  static std::shared_ptr<WorkerLoop> Create();

  uv_loop_t& uv_loop() { return loop_; }

  // Sleeps until there is work, runs V8's share of it, and answers the tasks that were posted.
  std::vector<base::Task> Wait();

  // Drops the remaining tasks and gives back the descriptors. Call it once the isolate is gone.
  void Close();

  // base::TaskRunner:
  void PostTask(base::Task task) override;

 private:
  uv_loop_t loop_;
  uv_async_t wakeup_;

  std::mutex mutex_;
  std::vector<base::Task> tasks_;
  bool closed_ = false;
};

}  // namespace halvek
