#include "platform/content/qt/storage/operation_queue.h"

#include "platform/base/task_runner.h"

namespace content {

void OperationQueue::Add(Operation operation) {
  operations_.push_back(std::move(operation));
  if (operations_.size() == 1) RunFirst();
}

void OperationQueue::RunFirst() {
  const base::Task advance = lifetime_.Guard([this] {
    operations_.pop_front();
    if (!operations_.empty()) RunFirst();
  });
  operations_.front()(Turn(nullptr, [advance](void*) { base::UiThread().PostTask(advance); }));
}

}  // namespace content
