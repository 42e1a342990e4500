#pragma once

#include <uv.h>

#include <functional>
#include <mutex>
#include <vector>

#include "platform/base/task_runner.h"

namespace ostrel {

// Runs tasks on a libuv loop, without keeping it alive. Lives on the loop's thread.
class UvTaskRunner : public base::TaskRunner {
 public:
  explicit UvTaskRunner(uv_loop_t& loop);

  void PostTask(base::Task task) override;

  // Drops what is still queued, and takes no more tasks. `closed` runs on the loop once libuv has
  // let go of the runner, which must live until then.
  void Close(std::function<void()> closed);

 private:
  void RunTasks();

  uv_async_t wakeup_;
  std::function<void()> closed_;
  std::mutex mutex_;
  bool closing_ = false;
  std::vector<base::Task> tasks_;
};

}  // namespace ostrel
