#include "platform/os/crash_handler.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/path_service.h"
#include "platform/base/process.h"
#include "platform/base/strings.h"
#include "platform/os/launch.h"
#include "platform/os/linux/crash/crash_request.h"

extern char** environ;

namespace os {
namespace {

using crash::Request;

// SIGSYS is left alone: the engine's sandbox answers its own system calls through it.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr int kAnswerTimeoutMs = 10'000;

using SigactionFunction = int (*)(int, const struct sigaction*, struct sigaction*);

SigactionFunction RealSigaction() {
  static const auto real = reinterpret_cast<SigactionFunction>(dlsym(RTLD_NEXT, "sigaction"));
  return real;
}

int SlotOf(int signal) {
  for (size_t slot = 0; slot < std::size(kCrashSignals); ++slot)
    if (kCrashSignals[slot] == signal) return static_cast<int>(slot);
  return -1;
}

// What the program believes it installed for each crash signal, while our handler stays.
struct sigaction g_program_actions[std::size(kCrashSignals)];
std::atomic<bool> g_installed = false;

int g_endpoint_listener = -1;  // In the browser.
int g_connection = -1;
const volatile uint64_t* g_service_pid = nullptr;  // Mapped from the endpoint's folder.
bool g_set_ptracer = false;
std::atomic<bool> g_end_without_core = true;
// A request with this process's keys, filled in by the crashing thread. Replaced ones are kept,
// since a crash on another thread may be reading them.
std::atomic<Request*> g_request = nullptr;

std::filesystem::path EndpointFolder() {
  const char* const folder = getenv(crash::kEndpointVariable);
  return folder ? folder : "";
}

bool HasHandler(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO)
             ? action.sa_sigaction != nullptr
             : action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

void RequestDump(int signal, siginfo_t* info, ucontext_t* context) {
  Request* const request = g_request.load();
  const uint64_t service = g_service_pid ? *g_service_pid : 0;
  if (!request || g_connection < 0 || service == 0) return;

  request->magic = crash::kRequestMagic;
  request->signal = signal;
  request->code = info->si_code;
  request->thread = static_cast<int32_t>(syscall(SYS_gettid));
  request->address = reinterpret_cast<uint64_t>(info->si_addr);
  memcpy(request->registers, context->uc_mcontext.gregs, sizeof request->registers);
  if (context->uc_mcontext.fpregs)
    memcpy(request->float_state, context->uc_mcontext.fpregs, sizeof request->float_state);

  // The service reads this process from outside.
  prctl(PR_SET_DUMPABLE, 1);
  if (g_set_ptracer && prctl(PR_SET_PTRACER, service) != 0)
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);

  int answer[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, answer) != 0) return;
  iovec bytes = {request, offsetof(Request, keys) + request->key_count * sizeof(crash::Key)};
  crash::DescriptorControl control;
  msghdr message = {};
  message.msg_iov = &bytes;
  message.msg_iovlen = 1;
  crash::AttachDescriptor(message, control, answer[1]);
  const bool sent = sendmsg(g_connection, &message, MSG_NOSIGNAL) > 0;
  close(answer[1]);
  // The service answers, or hangs up, once the dump is on disk. A sandboxed renderer may not poll,
  // so this looks every few milliseconds.
  constexpr int kLookMs = 5;
  for (int waited = 0; sent && waited < kAnswerTimeoutMs; waited += kLookMs) {
    char done;
    iovec into = {&done, 1};
    msghdr reply = {};
    reply.msg_iov = &into;
    reply.msg_iovlen = 1;
    const ssize_t got = recvmsg(answer[0], &reply, MSG_DONTWAIT);
    if (got >= 0 || (errno != EAGAIN && errno != EINTR)) break;
    const timespec pause = {0, kLookMs * 1'000'000};
    nanosleep(&pause, nullptr);
  }
  close(answer[0]);
}

void HandleCrash(int signal, siginfo_t* info, void* raw_context) {
  const int slot = SlotOf(signal);
  struct sigaction& program = g_program_actions[slot];
  if (HasHandler(program)) {
    // Such as the trap handler of WebAssembly, which mends the fault and returns.
    const struct sigaction action = program;
    if (action.sa_flags & SA_RESETHAND) program.sa_handler = SIG_DFL;
    if (action.sa_flags & SA_SIGINFO)
      action.sa_sigaction(signal, info, raw_context);
    else
      action.sa_handler(signal);
    return;
  }
  // Ignoring a signal that someone sent is allowed; a fault cannot be ignored.
  if (program.sa_handler == SIG_IGN && info->si_code <= 0) return;

  // The thread whose dump is being written. Another that crashes meanwhile waits for the end that
  // that thread brings; the same one, crashing again in here, ends at once.
  static std::atomic<pid_t> dumping = 0;
  const pid_t thread = static_cast<pid_t>(syscall(SYS_gettid));
  pid_t none = 0;
  if (!dumping.compare_exchange_strong(none, thread)) {
    if (none != thread) {
      for (;;) pause();
    }
  } else {
    RequestDump(signal, info, static_cast<ucontext_t*>(raw_context));
  }

  if (g_end_without_core) {
    const rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
  }
  struct sigaction default_action = {};
  default_action.sa_handler = SIG_DFL;
  RealSigaction()(signal, &default_action, nullptr);
  // The signal is blocked until this returns, and then ends the process.
  syscall(SYS_tgkill, getpid(), syscall(SYS_gettid), signal);
}

bool Connect(const std::filesystem::path& folder) {
  const std::string path = folder / crash::kSocketName;
  sockaddr_un address = {.sun_family = AF_UNIX};
  if (path.size() >= sizeof address.sun_path) return false;
  memcpy(address.sun_path, path.c_str(), path.size() + 1);

  // Left open across exec, and inherited by what the zygote forks. Until a service takes the
  // endpoint over, connections wait in its queue; once that is full, a process goes without.
  base::ScopedFd connection(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0));
  if (!connection ||
      connect(connection.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return false;
  ucred peer = {};
  socklen_t size = sizeof peer;
  if (getsockopt(connection.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
      peer.uid != getuid()) {
    LOG(ERROR) << "The crash endpoint belongs to another user";
    return false;
  }

  const base::ScopedFd service(
      open((folder / crash::kServiceFileName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  void* const mapping =
      service ? mmap(nullptr, sizeof(uint64_t), PROT_READ, MAP_SHARED, service.get(), 0)
              : MAP_FAILED;
  if (mapping == MAP_FAILED) return false;
  g_service_pid = static_cast<const volatile uint64_t*>(mapping);
  g_connection = connection.Release();
  return true;
}

Request* MakeRequest(std::span<const CrashKey> keys) {
  auto* const request = static_cast<Request*>(calloc(1, sizeof(Request)));
  for (const CrashKey& key : keys) {
    if (request->key_count == crash::kMaxKeys) break;
    crash::Key& slot = request->keys[request->key_count++];
    // Cut to 63 UTF-16 units, which always fit.
    const std::string name = base::TruncateToUtf16Length(key.name, 63);
    const std::string value = base::TruncateToUtf16Length(key.value, 63);
    memcpy(slot.name, name.data(), std::min(name.size(), sizeof slot.name - 1));
    memcpy(slot.value, value.data(), std::min(value.size(), sizeof slot.value - 1));
  }
  return request;
}

bool UsesRestrictedPtrace() {
  const auto scope = base::ReadFile("/proc/sys/kernel/yama/ptrace_scope", 16).contents;
  return scope && base::TrimWhitespace(*scope) == "1";
}

}  // namespace

bool CrashHandler::CreateEndpoint() {
  const auto folder = base::CreateTemporaryDirectory("halvek-crash-");
  if (!folder) return false;
  base::AtExit([folder = *folder] { base::RemoveTree(folder); });

  const std::string path = *folder / crash::kSocketName;
  sockaddr_un address = {.sun_family = AF_UNIX};
  if (path.size() >= sizeof address.sun_path) {
    LOG(ERROR) << "The temporary folder's name is too long for the crash endpoint";
    return false;
  }
  memcpy(address.sun_path, path.c_str(), path.size() + 1);
  base::ScopedFd listener(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
  const int on = 1;
  // Accepted connections inherit this, so that each request says who sent it.
  if (!listener || setsockopt(listener.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0 ||
      bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener.get(), SOMAXCONN) != 0)
    return false;
  // Nobody else can write in the new folder, so the file needs no atomic write: its fsync would
  // hold up every start.
  const base::ScopedFd service(open((*folder / crash::kServiceFileName).c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!service || !base::WriteAll(service.get(), std::string(sizeof(uint64_t), '\0'))) return false;
  g_endpoint_listener = listener.Release();
  setenv(crash::kEndpointVariable, folder->c_str(), 1);
  return true;
}

bool CrashHandler::Install(std::span<const CrashKey> keys, AfterDump after) {
  g_end_without_core = after == AfterDump::kEnd;
  g_request = MakeRequest(keys);
  if (g_installed) return true;

  const std::filesystem::path folder = EndpointFolder();
  if (folder.empty() || !Connect(folder)) return false;
  g_set_ptracer = UsesRestrictedPtrace();

  static char alternate_stack[64 * 1024];
  const stack_t stack = {
      .ss_sp = alternate_stack, .ss_flags = 0, .ss_size = sizeof alternate_stack};
  sigaltstack(&stack, nullptr);
  for (size_t slot = 0; slot < std::size(kCrashSignals); ++slot) {
    struct sigaction action = {};
    action.sa_sigaction = HandleCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    RealSigaction()(kCrashSignals[slot], &action, &g_program_actions[slot]);
  }
  g_installed = true;
  return true;
}

bool CrashHandler::IsInstalled() { return g_installed; }

bool CrashHandler::StartService(std::span<const std::string> arguments) {
  if (g_endpoint_listener < 0) return false;
  std::vector<const char*> argv;
  const std::string program = base::ExecutablePath();
  argv.push_back(program.c_str());
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  std::vector<const char*> environment;
  for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
  environment.push_back("LUMETH_INTERNAL_CRASH_SERVICE=1");
  environment.push_back(nullptr);

  MarkDescriptorsCloseOnExec();
  // Twice, so that the service is nobody's child: it outlives us, and leaves no zombie.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    setsid();
    if (fork() == 0) {
      if (g_endpoint_listener == crash::kServiceEndpointFd)
        fcntl(g_endpoint_listener, F_SETFD, 0);
      else
        dup2(g_endpoint_listener, crash::kServiceEndpointFd);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, STDIN_FILENO);
      execve(argv[0], const_cast<char**>(argv.data()), const_cast<char**>(environment.data()));
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  // The endpoint is the service's now: when it ends, those who connect learn at once.
  close(g_endpoint_listener);
  g_endpoint_listener = -1;
  // A crash soon after this is dumped too.
  for (int tries = 0; tries < 100 && g_service_pid && *g_service_pid == 0; ++tries) usleep(10'000);
  return true;
}

}  // namespace os

// The executable stands in for the C library's two functions, so that our handler stays however
// often the program installs its own; the program's is run from ours. The engine resets these
// signals in each child it starts.
extern "C" [[gnu::visibility("default")]] int sigaction(int signal, const struct sigaction* action,
                                                        struct sigaction* old) {
  const int slot = os::SlotOf(signal);
  if (!os::g_installed || slot < 0) return os::RealSigaction()(signal, action, old);
  if (old) *old = os::g_program_actions[slot];
  if (action) os::g_program_actions[slot] = *action;
  return 0;
}

extern "C" [[gnu::visibility("default")]] sighandler_t signal(int signal, sighandler_t handler) {
  struct sigaction action = {}, old = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (sigaction(signal, &action, &old) != 0) return SIG_ERR;
  return old.sa_handler;
}
