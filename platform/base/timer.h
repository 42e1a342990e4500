#pragma once

#include <chrono>
#include <memory>

#include "platform/base/task_runner.h"

namespace base {

// Runs a task on the UI thread after a delay, unless it is stopped or destroyed first.
class OneShotTimer {
 public:
  OneShotTimer();
  ~OneShotTimer();

  // Replaces a task that is still waiting. The task may destroy the timer.
  void Start(std::chrono::milliseconds delay, Task task);
  void Stop();
  bool IsRunning() const;

 private:
  class Backend;
  const std::unique_ptr<Backend> backend_;
};

}  // namespace base
