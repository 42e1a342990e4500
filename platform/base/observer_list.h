#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace base {

// Observers in the order they were added. During a notification they may add and remove observers
// or destroy the list; one that is added then does not get that notification.
template <typename Observer>
class ObserverList {
 public:
  void AddObserver(Observer* observer) { entries_.push_back(std::make_shared<Entry>(observer)); }

  void RemoveObserver(Observer* observer) {
    std::erase_if(entries_, [&](const auto& entry) { return entry->observer == observer; });
  }

  bool empty() const { return entries_.empty(); }

  template <typename Method, typename... Args>
  void Notify(Method method, Args&&... args) const {
    const std::vector<std::weak_ptr<Entry>> snapshot(entries_.begin(), entries_.end());
    for (const std::weak_ptr<Entry>& weak : snapshot) {
      if (weak.expired()) continue;
      Observer* const observer = weak.lock()->observer;
      (observer->*method)(args...);
    }
  }

 private:
  struct Entry {
    Observer* observer;
  };

  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace base
