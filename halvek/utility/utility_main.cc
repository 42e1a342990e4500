#include "halvek/utility/utility_main.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "halvek/common/importer/profile_import.h"
#include "halvek/utility/halvek_profile_import_handler.h"
#include "platform/base/command_line.h"
#include "platform/base/logging.h"
#include "platform/os/channel.h"
#include "platform/os/launch.h"

namespace halvek {
namespace {

using Task = std::function<void()>;

// The main thread: the connection, the handler, and every message sent.
class MainThread {
 public:
  void Post(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    has_tasks_.notify_one();
  }

  // Runs tasks until one of them quits; those posted before the quit still run.
  void Run() {
    while (!quit_) Next()();
  }

  void QuitWhenIdle() {
    Post([this] { quit_ = true; });
  }

 private:
  Task Next() {
    std::unique_lock lock(mutex_);
    has_tasks_.wait(lock, [this] { return !tasks_.empty(); });
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    return task;
  }

  std::mutex mutex_;
  std::condition_variable has_tasks_;
  std::deque<Task> tasks_;
  bool quit_ = false;
};

}  // namespace

int UtilityMain() {
  const base::CommandLine& command_line = base::CommandLine::ForCurrentProcess();
  if (command_line.GetSwitchValue("utility-sub-type") != kProfileImportSubType) {
    LOG(ERROR) << "This process serves " << kProfileImportSubType << " only";
    return 1;
  }
  base::ScopedFd socket = os::TakeParentChannel();
  if (!socket) {
    LOG(ERROR) << "The import process has no connection to the browser";
    return 1;
  }
  const auto channel = std::make_shared<os::Channel>(std::move(socket));
  // An elevated process registers no interface, so the browser's request finds nothing.
  if (command_line.HasSwitch("utility-run-elevated")) return 1;

  MainThread main_thread;
  HalvekProfileImportHandler handler(
      [channel](profile_import::ProfileImportObserverMessage message) {
        channel->Send(profile_import::Encode(message));
      },
      [&main_thread](Task task) { main_thread.Post(std::move(task)); },
      [&main_thread] { main_thread.QuitWhenIdle(); });

  std::thread reader([channel, &main_thread, &handler] {
    while (std::optional<std::string> payload = channel->Receive(profile_import::kMaxFrameSize)) {
      auto decoded = profile_import::DecodeProfileImportMessage(*payload);
      if (!decoded.message) {
        LOG(ERROR) << decoded.validator << ": " << decoded.error;
        break;
      }
      main_thread.Post([&handler, message = std::move(*decoded.message)]() mutable {
        handler.OnMessage(std::move(message));
      });
    }
    // A rejected message closes the connection, as does the browser's going.
    channel->Close();
    main_thread.QuitWhenIdle();
  });

  main_thread.Run();
  channel->Close();
  reader.join();
  return 0;
}

}  // namespace halvek
