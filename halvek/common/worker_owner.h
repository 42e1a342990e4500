#pragma once

#include <optional>
#include <string>

namespace halvek {

// Hears from workers, on the UI thread and in the order in which each worker spoke.
class WorkerOwner {
 public:
  virtual void OnWorkerStart(int id) = 0;
  // `message` is for DeserializeValue.
  virtual void OnWorkerMessage(int id, const std::string& message) = 0;
  virtual void OnWorkerError(int id, const std::string& message,
                             const std::optional<std::string>& stack) = 0;
  // The thread has ended.
  virtual void OnWorkerStop(int id) = 0;

 protected:
  ~WorkerOwner() = default;
};

}  // namespace halvek
