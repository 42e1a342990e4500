#include "halvek/common/v8_worker_thread.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <map>
#include <string_view>
#include <utility>

#include "halvek/common/worker_bindings.h"
#include "ostrel/common/javascript_environment.h"
#include "ostrel/common/node_bindings.h"
#include "platform/base/memory_pressure.h"
#include "platform/extensions/module_system.h"

namespace halvek {
namespace {

// How long one task may keep a stopped worker from ending.
constexpr std::chrono::seconds kGracePeriod(1);
constexpr int kMaxReportsInFlight = 256;
constexpr size_t kMaxThreadNameLength = 15;
// Where V8 gives up on an allocation, rather than in a garbage collection.
constexpr std::string_view kAllocationFailures[] = {"CALL_AND_RETRY_LAST", "Reached heap limit",
                                                    "invalid array length", "invalid table size",
                                                    "v8::ArrayBuffer::New"};

std::map<int, std::unique_ptr<V8WorkerThread>> g_workers;
thread_local V8WorkerThread* g_current = nullptr;

}  // namespace

int V8WorkerThread::Start(std::string thread_name, std::string module_name,
                          std::weak_ptr<WorkerOwner> owner) {
  const std::shared_ptr<WorkerLoop> loop = WorkerLoop::Create();
  if (!loop) return -1;
  std::unique_ptr<V8WorkerThread> worker(
      new V8WorkerThread(std::move(module_name), std::move(owner), loop));

  std::promise<int> started;
  std::future<int> thread_id = started.get_future();
  try {
    worker->thread_ =
        std::thread([self = worker.get(), thread_name, started = std::move(started)]() mutable {
          pthread_setname_np(pthread_self(), thread_name.substr(0, kMaxThreadNameLength).c_str());
          started.set_value(gettid());
          self->ThreadMain();
        });
  } catch (const std::system_error&) {
    loop->Close();
    return -1;
  }
  const int id = worker->id_ = thread_id.get();
  g_workers[id] = std::move(worker);
  return id;
}

V8WorkerThread* V8WorkerThread::FromId(int id) {
  const auto found = g_workers.find(id);
  return found == g_workers.end() ? nullptr : found->second.get();
}

void V8WorkerThread::StopAll() {
  for (const auto& [id, worker] : g_workers) worker->Stop();
}

void V8WorkerThread::Stop() {
  if (stall_timer_.IsRunning()) return;
  PostTask(&Shutdown);
  WatchForStall();
}

V8WorkerThread* V8WorkerThread::current() { return g_current; }

void V8WorkerThread::Shutdown() { current()->quitting_ = true; }

void V8WorkerThread::PostToOwner(Report report) {
  std::unique_lock lock(mutex_);
  may_report_.wait(lock, [this] { return reports_in_flight_ < kMaxReportsInFlight; });
  ++reports_in_flight_;
  base::UiThread().PostTask([this, report = std::move(report)] { Deliver(report); });
}

V8WorkerThread::V8WorkerThread(std::string module_name, std::weak_ptr<WorkerOwner> owner,
                               std::shared_ptr<WorkerLoop> loop)
    : module_name_(std::move(module_name)),
      owner_(std::move(owner)),
      loop_(std::move(loop)),
      allocator_(std::make_shared<WorkerArrayBufferAllocator>([this] { RunOutOfMemory(); })),
      memory_pressure_(base::MemoryPressureListeners().Add(
          [this] { PostTask([this] { isolate_->LowMemoryNotification(); }); })) {}

void V8WorkerThread::ThreadMain() {
  g_current = this;
  base::TaskRunner::SetCurrent(loop_);
  {
    ostrel::JavascriptEnvironment environment(std::make_unique<ostrel::IsolateHolder>(
        ostrel::NodeBindings::platform(), loop_->uv_loop(), nullptr, allocator_));
    Init(environment);
    Run(environment);
    CleanUp();
  }
  loop_->Close();
  base::UiThread().PostTask([this] { Retire(ThreadState::kEnded); });
}

void V8WorkerThread::Init(ostrel::JavascriptEnvironment& environment) {
  const v8::HandleScope handles(environment.isolate());
  extensions::ScriptContext& context = environment.script_context();
  context.module_system().RegisterNativeHandler("worker",
                                                std::make_unique<WorkerBindings>(context, *this));

  std::lock_guard lock(mutex_);
  environment_ = &environment;
  isolate_ = environment.isolate();
  isolate_->SetMicrotasksPolicy(v8::MicrotasksPolicy::kExplicit);
  isolate_->AddNearHeapLimitCallback(&OnNearHeapLimit, this);
  isolate_->SetOOMErrorHandler(&OnFatalOutOfMemory);

  v8::HeapStatistics heap;
  isolate_->GetHeapStatistics(&heap);
  allocator_->set_limit(heap.heap_size_limit());
  isolate_->AddGCPrologueCallback(&OnCollectingGarbage, this);
  isolate_->AddGCEpilogueCallback(&OnGarbageCollected, this);
}

void V8WorkerThread::Run(ostrel::JavascriptEnvironment& environment) {
  const auto run = [this](const base::Task& task) {
    if (quitting_) return;
    ++tasks_begun_;
    const v8::HandleScope handles(isolate_);
    task();
    if (!quitting_) isolate_->PerformMicrotaskCheckpoint();
  };

  run([&] {
    LoadModule(environment);
    PostToOwner(&WorkerOwner::OnWorkerStart);
  });
  while (!quitting_) {
    const std::vector<base::Task> tasks = loop_->Wait();
    run([] {});  // V8's own tasks settle promises too.
    for (const base::Task& task : tasks) run(task);
  }
}

void V8WorkerThread::LoadModule(ostrel::JavascriptEnvironment& environment) {
  if (!environment.source_map().Contains(module_name_)) {
    PostToOwner([text = "No source for require(" + module_name_ + ")"](WorkerOwner& owner, int id) {
      owner.OnWorkerError(id, text, std::nullopt);
    });
    return Shutdown();
  }
  extensions::ModuleSystem& module_system = environment.script_context().module_system();
  const extensions::ModuleSystem::NativesEnabledScope natives_enabled(module_system);
  module_system.Require(module_name_);
}

void V8WorkerThread::CleanUp() {
  std::lock_guard lock(mutex_);
  std::exchange(isolate_, nullptr)->CancelTerminateExecution();
}

// V8 would end the process. The first time, the higher limit gives the script room to unwind. A
// call that never looks for termination, such as one builtin filling the heap, gets no more and
// ends in OnFatalOutOfMemory, though never in the middle of a collection, where the isolate could
// not be disposed of.
size_t V8WorkerThread::OnNearHeapLimit(void* data, size_t limit, size_t initial_limit) {
  auto& worker = *static_cast<V8WorkerThread*>(data);
  worker.RunOutOfMemory();
  if (worker.collecting_garbage_) return limit + initial_limit / 16;
  if (std::exchange(worker.heap_raised_, true)) return limit;
  return limit + initial_limit / 4;
}

// V8 ends the process once this returns, and the calls beneath cannot be unwound: the thread stays
// here for good, and the worker is over. Where V8 gave up on an allocation, the isolate can be
// disposed of; elsewhere a garbage collection may be half done, and the heap stays too.
void V8WorkerThread::OnFatalOutOfMemory(const char* location, bool /*is_heap_oom*/) {
  V8WorkerThread& worker = *current();
  worker.RunOutOfMemory();
  {
    std::lock_guard lock(worker.mutex_);
    worker.isolate_ = nullptr;
  }
  // The platform may go on posting the isolate's tasks to the loop until it is disposed of.
  const std::shared_ptr<WorkerLoop> loop = worker.loop_;
  if (std::ranges::count(kAllocationFailures, std::string_view(location)) > 0) {
    worker.environment_->Abandon();
    loop->Close();
  }
  base::UiThread().PostTask([&worker] { worker.Retire(ThreadState::kParked); });
  for (;;) pause();
}

void V8WorkerThread::OnCollectingGarbage(v8::Isolate* /*isolate*/, v8::GCType /*type*/,
                                         v8::GCCallbackFlags /*flags*/, void* data) {
  static_cast<V8WorkerThread*>(data)->collecting_garbage_ = true;
}

void V8WorkerThread::OnGarbageCollected(v8::Isolate* isolate, v8::GCType /*type*/,
                                        v8::GCCallbackFlags /*flags*/, void* data) {
  auto& worker = *static_cast<V8WorkerThread*>(data);
  worker.collecting_garbage_ = false;
  v8::HeapStatistics heap;
  isolate->GetHeapStatistics(&heap);
  worker.allocator_->OnGarbageCollected(heap.used_heap_size());
}

void V8WorkerThread::RunOutOfMemory() {
  if (!out_of_memory_.exchange(true) && !quitting_) {
    PostToOwner([](WorkerOwner& owner, int id) {
      owner.OnWorkerError(id, "The worker ran out of memory", std::nullopt);
    });
  }
  Terminate();
}

void V8WorkerThread::WatchForStall() {
  stall_timer_.Start(kGracePeriod, [this, begun_before = tasks_begun_.load()] {
    if (begun_before > 0 && tasks_begun_ == begun_before) Terminate();
    WatchForStall();
  });
}

void V8WorkerThread::Terminate() {
  std::lock_guard lock(mutex_);
  quitting_ = true;
  if (isolate_) isolate_->TerminateExecution();
}

void V8WorkerThread::Deliver(const Report& report) {
  {
    std::lock_guard lock(mutex_);
    --reports_in_flight_;
    may_report_.notify_one();
  }
  if (WorkerOwner* const owner = owner_.lock().get()) report(*owner, id_);
}

void V8WorkerThread::Retire(ThreadState thread) {
  if (thread == ThreadState::kEnded)
    thread_.join();
  else
    thread_.detach();
  stall_timer_.Stop();
  const auto self = g_workers.extract(id_);
  if (WorkerOwner* const owner = owner_.lock().get()) owner->OnWorkerStop(id_);
}

}  // namespace halvek
