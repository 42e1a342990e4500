#include "platform/os/launch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "platform/base/files.h"

namespace os {
namespace {

constexpr int kFirstOwnFd = STDERR_FILENO + 1;
// Where a watching process finds the pidfd of its launcher, and a child its channel.
constexpr int kLauncherFd = kFirstOwnFd;
constexpr int kChannelFd = kFirstOwnFd;

struct SpawnOptions {
  base::ScopedFd launcher{-1};
  int channel = -1;
  std::filesystem::path working_folder;
  bool leaves_terminal = false;
};

std::future<bool> Reap(pid_t child) {
  std::packaged_task<bool()> wait([child] {
    int status = 0;
    TEMP_FAILURE_RETRY(waitpid(child, &status, 0));
    return status == 0;
  });
  std::future<bool> succeeded = wait.get_future();
  std::thread(std::move(wait)).detach();
  return succeeded;
}

std::future<bool> Spawn(std::span<const std::string> argv, const SpawnOptions& options) {
  const auto& [launcher, channel, working_folder, leaves_terminal] = options;
  if (argv.empty()) return {};
  std::vector<char*> pointers;
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Node marks the standard streams close-on-exec; duplicating one onto itself undoes that.
  for (int fd = 0; fd < kFirstOwnFd; ++fd) posix_spawn_file_actions_adddup2(&actions, fd, fd);
  if (launcher) posix_spawn_file_actions_adddup2(&actions, launcher.get(), kLauncherFd);
  if (channel >= 0) posix_spawn_file_actions_adddup2(&actions, channel, kChannelFd);
  posix_spawn_file_actions_addclosefrom_np(
      &actions, launcher || channel >= 0 ? kFirstOwnFd + 1 : kFirstOwnFd);
  if (leaves_terminal) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (!working_folder.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
  }

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | (leaves_terminal ? POSIX_SPAWN_SETSID : 0));

  pid_t child;
  const int error =
      posix_spawnp(&child, pointers[0], &actions, &attributes, pointers.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error ? std::future<bool>() : Reap(child);
}

}  // namespace

bool LaunchProcess(std::span<const std::string> argv) { return Spawn(argv, {}).valid(); }

std::future<bool> LaunchDetachedProcess(std::span<const std::string> argv,
                                        const std::filesystem::path& working_folder) {
  return Spawn(argv, {.working_folder = working_folder, .leaves_terminal = true});
}

bool LaunchWatchingProcess(std::span<const std::string> argv) {
  base::ScopedFd self(syscall(SYS_pidfd_open, getpid(), 0));
  return self && Spawn(argv, {.launcher = std::move(self)}).valid();
}

base::ScopedFd LaunchProcessWithChannel(std::span<const std::string> argv) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return base::ScopedFd(-1);
  base::ScopedFd ours(ends[0]), theirs(ends[1]);
  if (!Spawn(argv, {.channel = theirs.get()}).valid()) return base::ScopedFd(-1);
  return ours;
}

base::ScopedFd TakeParentChannel() {
  static bool taken = false;
  struct stat status;
  if (std::exchange(taken, true) || fstat(kChannelFd, &status) != 0 || !S_ISSOCK(status.st_mode))
    return base::ScopedFd(-1);
  fcntl(kChannelFd, F_SETFD, FD_CLOEXEC);
  return base::ScopedFd(kChannelFd);
}

void WaitForLauncherExit() {
  pollfd launcher{kLauncherFd, POLLIN, 0};
  TEMP_FAILURE_RETRY(poll(&launcher, 1, -1));
}

void MarkDescriptorsCloseOnExec() { close_range(kFirstOwnFd, ~0U, CLOSE_RANGE_CLOEXEC); }

}  // namespace os
