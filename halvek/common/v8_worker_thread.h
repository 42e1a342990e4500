#pragma once

#include <v8.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "halvek/common/worker_array_buffer_allocator.h"
#include "halvek/common/worker_loop.h"
#include "halvek/common/worker_owner.h"
#include "platform/base/callback_list.h"
#include "platform/base/timer.h"

namespace ostrel {
class JavascriptEnvironment;
}

namespace halvek {

// Runs one module on a thread of its own, in an environment without Node. A worker is known by the
// system's id of its thread, and deletes itself when that thread has ended.
class V8WorkerThread {
 public:
  using Report = std::function<void(WorkerOwner& owner, int id)>;

  // On the UI thread. None of these waits for a script.

  // Answers the worker's id, or -1 when no thread can be had.
  static int Start(std::string thread_name, std::string module_name,
                   std::weak_ptr<WorkerOwner> owner);
  // Null when no such worker is running.
  static V8WorkerThread* FromId(int id);
  static void StopAll();

  // Ends the worker after the tasks posted so far. One that takes too long is cut short.
  void Stop();

  // On any thread.

  void PostTask(base::Task task) { loop_->PostTask(std::move(task)); }
  const std::string& module_name() const { return module_name_; }

  // On the worker's thread.

  // Null on any other thread.
  static V8WorkerThread* current();
  // Makes the running task the last one.
  static void Shutdown();

  // Waits while the owner is far behind, so that no worker can swamp the UI thread.
  void PostToOwner(Report report);
  // The errors that follow from it are not the script's.
  bool out_of_memory() const { return out_of_memory_; }

 private:
  enum class ThreadState { kEnded, kParked };

  V8WorkerThread(std::string module_name, std::weak_ptr<WorkerOwner> owner,
                 std::shared_ptr<WorkerLoop> loop);

  void ThreadMain();
  void Init(ostrel::JavascriptEnvironment& environment);
  void Run(ostrel::JavascriptEnvironment& environment);
  void LoadModule(ostrel::JavascriptEnvironment& environment);
  void CleanUp();

  static size_t OnNearHeapLimit(void* worker, size_t limit, size_t initial_limit);
  static void OnFatalOutOfMemory(const char* location, bool is_heap_oom);
  static void OnCollectingGarbage(v8::Isolate* isolate, v8::GCType type, v8::GCCallbackFlags flags,
                                  void* worker);
  static void OnGarbageCollected(v8::Isolate* isolate, v8::GCType type, v8::GCCallbackFlags flags,
                                 void* worker);
  // Reports the first time, and ends the worker.
  void RunOutOfMemory();
  void WatchForStall();
  void Terminate();
  void Deliver(const Report& report);
  void Retire(ThreadState thread);

  const std::string module_name_;
  const std::weak_ptr<WorkerOwner> owner_;
  const std::shared_ptr<WorkerLoop> loop_;
  const std::shared_ptr<WorkerArrayBufferAllocator> allocator_;

  // The UI thread's.
  int id_ = -1;
  std::thread thread_;
  base::OneShotTimer stall_timer_;
  base::Subscription memory_pressure_;

  std::atomic<bool> quitting_ = false;
  std::atomic<uint64_t> tasks_begun_ = 0;
  std::atomic<bool> out_of_memory_ = false;
  // The worker's.
  ostrel::JavascriptEnvironment* environment_ = nullptr;
  bool heap_raised_ = false;
  bool collecting_garbage_ = false;

  std::mutex mutex_;
  std::condition_variable may_report_;
  int reports_in_flight_ = 0;
  v8::Isolate* isolate_ = nullptr;  // While scripts can run.
};

}  // namespace halvek
