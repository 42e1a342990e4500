#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace os {

// One running instance for each user data folder. The first instance holds a lock in the folder and
// listens; a later one hands it its command line and working folder instead of running.
class ProcessSingleton {
 public:
  enum class NotifyResult {
    kProcessNone,      // This one is the running instance now.
    kProcessNotified,  // The running instance took the command line.
    kProfileInUse,     // Another instance holds the lock and could not be told.
    kLockError,        // Neither could be done.
  };

  // Runs on the UI thread of the running instance, once for each later one. False tells that
  // instance that this one is ending, and it then waits to take over.
  using NotificationCallback = std::function<bool(const std::vector<std::string>& argv,
                                                  const std::filesystem::path& working_folder)>;

  ProcessSingleton(std::filesystem::path user_data_folder, NotificationCallback callback);
  ProcessSingleton(const ProcessSingleton&) = delete;
  ProcessSingleton& operator=(const ProcessSingleton&) = delete;
  ~ProcessSingleton();

  // Blocks for a few seconds at most. A later instance leaves the user data folder as it found it.
  NotifyResult NotifyOtherProcessOrCreate();
  // Stops listening and lets go of the lock.
  void Cleanup();

  // This process's command line as it was started, which scripts may have changed since.
  static std::vector<std::string> GetStartingArgv();

 private:
  class Listener;

  const std::filesystem::path user_data_folder_;
  const NotificationCallback callback_;
  std::unique_ptr<Listener> listener_;
};

}  // namespace os
