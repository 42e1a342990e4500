#pragma once

#include <functional>
#include <memory>

namespace base {

using Task = std::function<void()>;

// Runs tasks on one thread, in the order they were posted. Any thread may post.
class TaskRunner {
 public:
  virtual ~TaskRunner() = default;

  // The runner of the calling thread; null on a thread that has none.
  static const std::shared_ptr<TaskRunner>& Current();
  static void SetCurrent(std::shared_ptr<TaskRunner> runner);

  // A task posted after the thread has stopped taking them is dropped.
  virtual void PostTask(Task task) = 0;
};

// Where scripts, the engine and every API object live.
TaskRunner& UiThread();

// For work that blocks on files. What was posted is finished before the process ends.
TaskRunner& FileThread();
// Blocks until the file thread has run everything posted so far.
void FlushFileThread();

// For captures of the desktop, which may take a while.
TaskRunner& CaptureThread();

// Runs `work` on `runner`, then `reply` with its result on the calling thread.
template <typename Work, typename Reply>
void PostTaskAndReply(TaskRunner& runner, Work work, Reply reply) {
  runner.PostTask(
      [origin = TaskRunner::Current(), work = std::move(work), reply = std::move(reply)]() mutable {
        origin->PostTask(
            [reply = std::move(reply), result = work()]() mutable { reply(std::move(result)); });
      });
}

}  // namespace base
