#include "platform/os/launch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "platform/base/files.h"

namespace os {
namespace {

constexpr int kFirstOwnFd = STDERR_FILENO + 1;
// Where a watching process finds the pidfd of its launcher.
constexpr int kLauncherFd = kFirstOwnFd;

bool Spawn(std::span<const std::string> argv, const base::ScopedFd& launcher) {
  if (argv.empty()) return false;
  std::vector<char*> pointers;
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Node marks the standard streams close-on-exec; duplicating one onto itself undoes that.
  for (int fd = 0; fd < kFirstOwnFd; ++fd) posix_spawn_file_actions_adddup2(&actions, fd, fd);
  if (launcher) posix_spawn_file_actions_adddup2(&actions, launcher.get(), kLauncherFd);
  posix_spawn_file_actions_addclosefrom_np(&actions, launcher ? kLauncherFd + 1 : kFirstOwnFd);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t child;
  const int error =
      posix_spawnp(&child, pointers[0], &actions, &attributes, pointers.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error) return false;
  std::thread([child] { TEMP_FAILURE_RETRY(waitpid(child, nullptr, 0)); }).detach();
  return true;
}

}  // namespace

bool LaunchProcess(std::span<const std::string> argv) { return Spawn(argv, base::ScopedFd()); }

bool LaunchWatchingProcess(std::span<const std::string> argv) {
  const base::ScopedFd self(syscall(SYS_pidfd_open, getpid(), 0));
  return self && Spawn(argv, self);
}

void WaitForLauncherExit() {
  pollfd launcher{kLauncherFd, POLLIN, 0};
  TEMP_FAILURE_RETRY(poll(&launcher, 1, -1));
}

void MarkDescriptorsCloseOnExec() { close_range(kFirstOwnFd, ~0U, CLOSE_RANGE_CLOEXEC); }

}  // namespace os
