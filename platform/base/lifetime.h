#pragma once

#include <memory>
#include <utility>

namespace base {

// A member that lets tasks and other objects refer to its owner without keeping it alive. Use
// what it hands out on the owner's thread only.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  // Wraps `function` so that calling it does nothing once the owner is gone.
  template <typename Function>
  auto Guard(Function function) const {
    return [token = std::weak_ptr(token_), function = std::move(function)](auto&&... args) mutable {
      if (!token.expired()) function(std::forward<decltype(args)>(args)...);
    };
  }

  // Expires with the owner. Locking does not keep the owner alive, and hides its end from others:
  // write `weak.lock().get()` and hold no shared_ptr.
  template <typename Owner>
  std::weak_ptr<Owner> Weak(Owner* owner) const {
    return std::shared_ptr<Owner>(token_, owner);
  }

  // Ends everything handed out so far.
  void Invalidate() { token_ = std::make_shared<char>(); }

 private:
  std::shared_ptr<char> token_ = std::make_shared<char>();
};

}  // namespace base
