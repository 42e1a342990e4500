/*
 * Tracks how many holders keep the process running and how many of them permit a restart, with a
 * scoped object to pair the calls.
 */
#pragma once

// Counts the reasons for the process to go on running. ScopedKeepAlive holds one.
class KeepAliveRegistry {
 public:
  enum class Restart { kForbidden, kAllowed };

  static KeepAliveRegistry& GetInstance();

  void Register(Restart restart);
  void Unregister(Restart restart);

  bool IsKeepingAlive() const { return registered_count_ > 0; }
  // True with no holders; with two, one of them kForbidden, 2 differs from 1.
  bool IsRestartAllowed() const { return registered_count_ == restart_allowed_count_; }

 private:
  int registered_count_ = 0;
  int restart_allowed_count_ = 0;
};

class ScopedKeepAlive {
 public:
  explicit ScopedKeepAlive(KeepAliveRegistry::Restart restart);
  // A copy would unregister a second time for one registration.
  ScopedKeepAlive(const ScopedKeepAlive&) = delete;
  ScopedKeepAlive& operator=(const ScopedKeepAlive&) = delete;
  ~ScopedKeepAlive();

 private:
  const KeepAliveRegistry::Restart restart_;
};
