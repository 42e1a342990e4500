/*
 * Keeps a locked list of clean-up tasks and ends the process, either in order through Exit or at
 * once through Crash.
 */
#include "platform/base/process.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace base {
namespace {

std::mutex g_mutex;
std::vector<Task> g_exit_tasks;

// Hands out one task at a time so that it runs outside the lock and may register another, which
// then runs next.
Task TakeExitTask() {
  std::lock_guard lock(g_mutex);
  if (g_exit_tasks.empty()) return nullptr;
  Task task = std::move(g_exit_tasks.back());
  g_exit_tasks.pop_back();
  return task;
}

}  // namespace

std::optional<std::string> GetEnvironmentVariable(const char* name) {
  const char* const value = getenv(name);
  if (!value) return std::nullopt;
  return value;
}

void AtExit(Task task) {
  std::lock_guard lock(g_mutex);
  g_exit_tasks.push_back(std::move(task));
}

void Exit(int code) {
  while (const Task task = TakeExitTask()) task();
  // Comes after the tasks, since they may post file writes.
  FlushFileThread();
  // _exit does not flush C streams.
  fflush(nullptr);
  _exit(code);
}

void Crash() {
  signal(SIGSEGV, SIG_DFL);
  raise(SIGSEGV);
  abort();
}

}  // namespace base
