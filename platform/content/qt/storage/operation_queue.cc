/*
 * Runs queued operations in turn: when an operation's Turn is gone, a posted task drops it and
 * starts the next, or the idle timer if none is left.
 */
#include "platform/content/qt/storage/operation_queue.h"

#include "platform/base/task_runner.h"

namespace content {
namespace {

constexpr std::chrono::seconds kIdleDelay(10);

}  // namespace

void OperationQueue::Add(Operation operation) {
  idle_timer_.Stop();
  operations_.push_back(std::move(operation));
  if (operations_.size() == 1) RunFirst();
}

void OperationQueue::RunFirst() {
  const base::Task advance = lifetime_.Guard([this] {
    operations_.pop_front();
    if (operations_.empty()) return idle_timer_.Start(kIdleDelay, on_idle_);
    RunFirst();
  });
  // Even a null shared_ptr calls its deleter when the last copy goes. Posting keeps `pop_front`
  // from destroying an operation that is still running.
  operations_.front()(Turn(nullptr, [advance](void*) { base::UiThread().PostTask(advance); }));
}

}  // namespace content
