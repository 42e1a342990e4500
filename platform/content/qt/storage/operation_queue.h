#pragma once

#include <deque>
#include <functional>
#include <memory>

#include "platform/base/lifetime.h"
#include "platform/base/timer.h"

namespace content {

// Runs asynchronous operations one after another. The engine works on a profile's commands side by
// side, so a read could otherwise overtake the write before it.
class OperationQueue {
 public:
  // The next operation starts when the last copy has gone.
  using Turn = std::shared_ptr<void>;
  using Operation = std::function<void(const Turn&)>;

  // `on_idle` runs when there has been nothing to do for a while.
  explicit OperationQueue(base::Task on_idle) : on_idle_(std::move(on_idle)) {}

  void Add(Operation operation);

 private:
  void RunFirst();

  // The first is the one under way.
  std::deque<Operation> operations_;
  const base::Task on_idle_;
  base::OneShotTimer idle_timer_;
  base::Lifetime lifetime_;
};

}  // namespace content
