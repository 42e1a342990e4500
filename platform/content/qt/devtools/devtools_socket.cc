#include "platform/content/qt/devtools/devtools_socket.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "platform/base/logging.h"

namespace content {
namespace {

// The server runs on a thread of its own.
std::atomic<int> g_listener = -1;
std::atomic<int> g_server_end = -1;

sockaddr_in ServerAddress() {
  return {AF_INET, htons(kDevToolsServerPort), {inet_addr(kDevToolsServerHost)}};
}

bool IsServerAddress(const sockaddr* address, socklen_t size) {
  const sockaddr_in server = ServerAddress();
  return size == sizeof server && std::memcmp(address, &server, size) == 0;
}

// The server goes on polling its listener, so it gets one that never fires.
int BecomeListener(int fd) {
  const base::ScopedFd idle(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!idle || dup3(idle.get(), fd, O_CLOEXEC) < 0) return -1;
  g_listener = fd;
  return 0;
}

int AcceptOnce(sockaddr* peer, socklen_t* size) {
  const int connection = g_server_end.exchange(-1);
  if (connection < 0) {
    g_listener = -1;
    errno = EAGAIN;
    return -1;
  }
  // The server drops a peer that has no IP address.
  const sockaddr_in address = ServerAddress();
  std::memcpy(peer, &address, sizeof address);
  *size = sizeof address;
  return connection;
}

template <typename Function>
Function* FromLibc(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

bool IsListener(int fd) { return fd >= 0 && fd == g_listener; }

}  // namespace

base::ScopedFd ConnectToDevToolsServer() {
  int ends[2];
  CHECK(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0) << std::strerror(errno);
  g_server_end = ends[1];
  return base::ScopedFd(ends[0]);
}

extern "C" {

[[gnu::visibility("default")]] int bind(int fd, const sockaddr* address, socklen_t size) noexcept {
  static auto* const real = FromLibc<decltype(::bind)>("bind");
  if (g_server_end >= 0 && IsServerAddress(address, size)) return BecomeListener(fd);
  return real(fd, address, size);
}

[[gnu::visibility("default")]] int listen(int fd, int backlog) noexcept {
  static auto* const real = FromLibc<decltype(::listen)>("listen");
  return IsListener(fd) ? 0 : real(fd, backlog);
}

[[gnu::visibility("default")]] int accept(int fd, sockaddr* peer, socklen_t* size) {
  static auto* const real = FromLibc<decltype(::accept)>("accept");
  return IsListener(fd) ? AcceptOnce(peer, size) : real(fd, peer, size);
}

}  // extern "C"

}  // namespace content
