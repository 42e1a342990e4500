/*
 * Serves Node's libuv loop from the UI thread in passes that do not block, while a second thread
 * polls the loop's backend descriptor. Each completed pass records how long the poll may last and
 * releases the semaphore; the embed thread then polls and posts the next pass. EnterScript counts
 * nested script calls, so that no pass runs inside one, and cuts the poll short when scripts have
 * changed what it should wait for. Initialize, CreateEnvironment, LoadEnvironment and
 * RunMessageLoop build on one another in that order.
 */
#include "ostrel/common/node_bindings.h"

#include <poll.h>

#include "ostrel/common/node_embedding.h"
#include "ostrel/common/ostrel_command_line.h"
#include "ostrel/common/resources_path.h"
#include "platform/base/command_line.h"
#include "platform/base/startup_trace.h"
#include "platform/base/task_runner.h"
#include "platform/os/memory_info.h"

namespace ostrel {
namespace {

v8::Eternal<v8::Object> g_emitter_prototype;
v8::Eternal<v8::Object> g_process;

// Node refuses options that it does not know, so it gets only those for its debugger.
std::vector<std::string> GetNodeOptions(const base::CommandLine& command_line) {
  constexpr std::pair<const char*, const char*> kDebugOptions[] = {
      {"debug-port", "--inspect-port"}, {"inspect-port", "--inspect-port"},
      {"debug", "--inspect"},           {"inspect", "--inspect"},
      {"debug-brk", "--inspect-brk"},   {"inspect-brk", "--inspect-brk"}};

  std::vector<std::string> options{base::ExecutablePath()};
  for (const auto& [name, option] : kDebugOptions) {
    if (!command_line.HasSwitch(name)) continue;
    const std::string value = command_line.GetSwitchValue(name);
    // "debug-port" with the value 5858 becomes "--inspect-port=5858"; "inspect" without a value
    // becomes "--inspect".
    options.push_back(value.empty() ? option : option + ('=' + value));
  }
  return options;
}

}  // namespace

// Needs no callback, since it only has to make the backend readable. As an active handle it also
// keeps an idle loop's timeout at -1; with nothing active libuv reports 0, and the two threads
// would spin.
NodeBindings::NodeBindings() { uv_async_init(uv_loop_, &wakeup_, nullptr); }

NodeBindings::~NodeBindings() {
  if (!embed_thread_.joinable()) return;
  // Set before both wakeups: the embed thread may be waiting for the semaphore or inside poll, and
  // must find the flag set in either case.
  embed_closed_ = true;
  may_poll_.release();
  WakeupEmbedThread();
  embed_thread_.join();
}

void NodeBindings::Initialize() {
  const base::CommandLine& command_line = base::CommandLine::ForCurrentProcess();
  if (const std::string flags = command_line.GetSwitchValue("js-flags"); !flags.empty())
    v8::V8::SetFlagsFromString(flags.c_str());

  InitializeNode(GetNodeOptions(command_line), NodeProcess::kBrowser);
}

node::MultiIsolatePlatform& NodeBindings::platform() { return *GetNodeInitialization().platform(); }

v8::Local<v8::Object> NodeBindings::GetEmitterPrototype(v8::Isolate* isolate) {
  return g_emitter_prototype.Get(isolate);
}

v8::Local<v8::Object> NodeBindings::GetProcess(v8::Isolate* isolate) {
  return g_process.Get(isolate);
}

void NodeBindings::CreateEnvironment(v8::Local<v8::Context> context) {
  isolate_ = context->GetIsolate();
  std::vector<std::string> argv = OstrelCommandLine::argv();
  // Node takes the main script from argv[1], so {"app", "."} becomes {"app", ".../init.js", "."},
  // and the application's own arguments move up by one.
  argv.insert(argv.begin() + 1, GetResourcesPath() / "lumeth.asar" / "browser" / "init.js");
  uv_env_ = CreateNodeEnvironment(context, argv);
  for (const NativeModule* module : NativeModule::All()) AddNativeModule(uv_env_, *module);
}

void NodeBindings::LoadEnvironment(const ProcessCallback& extend_process) {
  vexbind::PerIsolateData::Current()->set_entry_hook(
      [this](const std::function<void()>& call) { EnterScript(call); });
  node::LoadEnvironment(uv_env_, [&](const node::StartExecutionCallbackInfo& info) {
    g_process.Set(isolate_, info.process_object);
    vexbind::Dictionary process(isolate_, info.process_object);
    process.Set("type", "browser")
        .Set("resourcesPath", GetResourcesPath())
        .Set("helperExecPath", base::PathService::Get(base::PathKey::kChildProcessExecutable));
    if (base::CommandLine::ForCurrentProcess().HasSwitch("debug-brk"))
      process.Set("_debugWaitConnect", true);
    // Must precede RunMainScript, so that the start script finds these additions.
    extend_process(process);

    const vexbind::Dictionary emitter(isolate_, RequireBuiltin(info, "events"));
    g_emitter_prototype.Set(isolate_, *emitter.Get<v8::Local<v8::Object>>("prototype"));
    base::MarkStartup("node");
    RunMainScript(info);
    return v8::Undefined(isolate_);
  });
  vexbind::EmitEvent(isolate_, GetProcess(isolate_), "loaded");
}

void NodeBindings::EmitExit(int code) {
  const v8::HandleScope handles(isolate_);
  vexbind::Dictionary process(isolate_, GetProcess(isolate_));
  process.Set("_exiting", true);
  vexbind::EmitEvent(isolate_, process.GetHandle(), "exit", code);
}

void NodeBindings::SetExitHandler(std::function<void(int)> handler) {
  node::SetProcessExitHandler(uv_env_, [handler](node::Environment*, int code) { handler(code); });
}

void NodeBindings::StopScripts() {
  // From here EnterScript and UvRunOnce return at once, so neither starts further script while the
  // running ones unwind.
  stopped_ = true;
  node::Stop(uv_env_);
}

void NodeBindings::EnterScript(const std::function<void()>& call) {
  if (stopped_) return;
  ++script_depth_;
  {
    // Runs Node's ticks and the microtasks when the outermost one closes.
    const node::CallbackScope scope(uv_env_, GetProcess(isolate_), {0, 0});
    call();
  }
  // The depth drops only after the callback scope has closed, since the ticks that run then are
  // script too. A nested call ends here and leaves the loop to the outermost one.
  if (--script_depth_ > 0) return;

  // The pass that was put off never released the semaphore, so the embed thread is still waiting
  // for it and only a new pass gets the turns going again. That pass also works out a new timeout,
  // which makes a wakeup needless.
  if (std::exchange(pass_put_off_, false))
    base::UiThread().PostTask(run_pass_);
  else if (IsWaitOutdated())
    WakeupEmbedThread();
}

// The embed thread knows nothing of the timers and descriptors that scripts added since the last
// pass: a descriptor joins the backend only in a pass, and a timer may be due before the wait ends.
bool NodeBindings::IsWaitOutdated() const {
  // An empty queue of libuv's points to itself.
  void* const* const unwatched = uv_loop_->watcher_queue;
  if (unwatched[0] != unwatched) return true;
  const int timeout = uv_backend_timeout(uv_loop_);
  // 0 means that work is due now; -1 means that no timer is set, so the current wait need not be
  // shortened.
  if (timeout <= 0) return timeout == 0;
  // An endless wait is outdated by any timer. Otherwise, with a deadline of 1500 and a time of
  // 1000, a timer due in 200 ms needs a wakeup and one due in 600 does not.
  return poll_timeout_ms_ < 0 || uv_now(uv_loop_) + timeout < poll_deadline_;
}

void NodeBindings::RunMessageLoop() {
  // Those of libnode take 8 MB.
  base::UiThread().PostTask(
      [] { os::ReleaseLinkingTables(reinterpret_cast<void*>(&node::InitializeContext)); });
  embed_thread_ = std::thread(&NodeBindings::EmbedThreadRunner, this);
  // The semaphore starts at 0, so the new thread does not poll until this first pass has set its
  // timeout.
  base::UiThread().PostTask(run_pass_);
}

void NodeBindings::UvRunOnce() {
  if (stopped_) return;
  // A blocking dialog runs tasks while the script that opened it waits. Node's callbacks wait too.
  if (script_depth_ > 0) {
    pass_put_off_ = true;
    return;
  }

  // Counts as script, so that calls made from libuv's callbacks are not outermost, and a pass that
  // a dialog lets in is put off instead of re-entering uv_run.
  ++script_depth_;
  uv_run(uv_loop_, UV_RUN_NOWAIT);
  --script_depth_;

  // Read here, since scripts may change the loop while the embed thread waits.
  uv_update_time(uv_loop_);
  poll_timeout_ms_ = uv_backend_timeout(uv_loop_);
  // Without a timer the timeout is -1 and this value means nothing; IsWaitOutdated tests for that
  // first.
  poll_deadline_ = uv_now(uv_loop_) + poll_timeout_ms_;
  // Hands the timeout to the embed thread, which reads it only after acquiring.
  may_poll_.release();
}

void NodeBindings::EmbedThreadRunner() {
  pthread_setname_np(pthread_self(), "NodeEmbed");
  while (true) {
    may_poll_.acquire();
    if (embed_closed_) return;
    PollEvents();
    // Closing may also have ended the poll, and then no further pass may be posted.
    if (embed_closed_) return;
    base::UiThread().PostTask(run_pass_);
  }
}

void NodeBindings::PollEvents() {
  pollfd backend{uv_backend_fd(uv_loop_), POLLIN, 0};
  // Only reports that the backend is readable and consumes no event, so the pass on the UI thread
  // still finds them all.
  poll(&backend, 1, poll_timeout_ms_);
}

void NodeBindings::WakeupEmbedThread() { uv_async_send(&wakeup_); }

}  // namespace ostrel
