#pragma once

#include <map>
#include <memory>
#include <string_view>

namespace base {

// Lets higher rooms attach objects that live and die with this one. An attached class names its
// place with `static constexpr std::string_view kUserDataKey`.
class SupportsUserData {
 public:
  // Replaces an earlier T.
  template <typename T>
  T& SetUserData(std::unique_ptr<T> data) {
    T& attached = *data;
    user_data_[T::kUserDataKey] = std::move(data);
    return attached;
  }

  template <typename T>
  T* GetUserData() const {
    const auto found = user_data_.find(T::kUserDataKey);
    return found == user_data_.end() ? nullptr : static_cast<T*>(found->second.get());
  }

 protected:
  ~SupportsUserData() { ClearUserData(); }

  // For a destructor whose attached objects need the whole of their owner to the end.
  void ClearUserData() {
    while (!user_data_.empty()) user_data_.extract(user_data_.begin());
  }

 private:
  std::map<std::string_view, std::shared_ptr<void>> user_data_;
};

}  // namespace base
