#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace base {

// Keeps a callback subscribed for as long as it is held. It may outlive the list.
using Subscription = std::shared_ptr<void>;

// Callbacks in the order they were added. During a notification they may subscribe, unsubscribe or
// destroy the list.
template <typename... Args>
class CallbackList {
 public:
  using Callback = std::function<void(Args...)>;

  [[nodiscard]] Subscription Add(Callback callback) {
    std::erase_if(callbacks_, [](const auto& weak) { return weak.expired(); });
    const auto held = std::make_shared<Callback>(std::move(callback));
    callbacks_.push_back(held);
    return held;
  }

  void Notify(Args... args) const {
    for (const std::weak_ptr<Callback>& weak : std::vector(callbacks_)) {
      if (const auto callback = weak.lock()) (*callback)(args...);
    }
  }

 private:
  std::vector<std::weak_ptr<Callback>> callbacks_;
};

}  // namespace base
