#pragma once

#include <vector>

#include "platform/base/task_runner.h"

namespace base {

// Something that happens once. Tasks posted before wait for it; those posted after run soon.
// Either way they run as tasks of their own on the thread that posted them, never inside Post.
class OneShotEvent {
 public:
  bool is_signaled() const { return signaled_; }

  void Post(Task task) {
    if (signaled_) return TaskRunner::Current()->PostTask(std::move(task));
    waiting_.push_back({TaskRunner::Current(), std::move(task)});
  }

  // A second call does nothing.
  void Signal() {
    if (std::exchange(signaled_, true)) return;
    for (auto& [runner, task] : std::exchange(waiting_, {})) runner->PostTask(std::move(task));
  }

 private:
  struct Waiting {
    std::shared_ptr<TaskRunner> runner;
    Task task;
  };

  bool signaled_ = false;
  std::vector<Waiting> waiting_;
};

}  // namespace base
