#include "platform/content/qt/devtools/devtools_socket.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/base/logging.h"

namespace content {
namespace {

// The server runs on a thread of its own.
std::atomic<int> g_listener = -1;
std::atomic<int> g_server_end = -1;
// The port that outside clients may reach the server on, 0 for any free one, or -1 when they may
// not.
std::atomic<int> g_client_port = -1;
std::atomic<bool> g_listens_for_clients = false;

sockaddr_in ServerAddress() {
  return {AF_INET, htons(kDevToolsServerPort), {inet_addr(kDevToolsServerHost)}};
}

template <typename Function>
Function* FromLibc(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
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

// Binds the server's socket where outside clients reach it. The runtime's own connection still
// comes first, and should the port be taken, it stays the only one.
int BecomeClientListener(int fd, int port) {
  static auto* const real = FromLibc<decltype(::bind)>("bind");
  sockaddr_in address{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}};
  if (real(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0) {
    const int error = errno;
    std::fprintf(stderr, "DevTools cannot listen on 127.0.0.1:%d: %s\n", port,
                 std::strerror(error));
    return BecomeListener(fd);
  }
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  std::fprintf(stderr, "DevTools listening on http://127.0.0.1:%d\n", ntohs(address.sin_port));
  g_listens_for_clients = true;
  g_listener = fd;
  return 0;
}

int AcceptOnce(sockaddr* peer, socklen_t* size) {
  const int connection = g_server_end.exchange(-1);
  if (connection < 0) {
    if (g_listens_for_clients) {
      static auto* const real = FromLibc<decltype(::accept)>("accept");
      return real(g_listener, peer, size);
    }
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

bool IsListener(int fd) { return fd >= 0 && fd == g_listener; }

}  // namespace

base::ScopedFd ConnectToDevToolsServer() {
  int ends[2];
  CHECK(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0) << std::strerror(errno);
  g_server_end = ends[1];
  return base::ScopedFd(ends[0]);
}

void ListenForDevToolsClients(int port) { g_client_port = port; }

int RemoteDebuggingPort(std::string_view value) {
  int port = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
  if (error != std::errc() || end != value.data() + value.size() || port < 1 || port > 65534)
    return 0;
  return port;
}

extern "C" {

[[gnu::visibility("default")]] int bind(int fd, const sockaddr* address, socklen_t size) noexcept {
  static auto* const real = FromLibc<decltype(::bind)>("bind");
  if (g_server_end >= 0 && IsServerAddress(address, size))
    return g_client_port >= 0 ? BecomeClientListener(fd, g_client_port) : BecomeListener(fd);
  return real(fd, address, size);
}

[[gnu::visibility("default")]] int listen(int fd, int backlog) noexcept {
  static auto* const real = FromLibc<decltype(::listen)>("listen");
  if (!IsListener(fd)) return real(fd, backlog);
  return g_listens_for_clients ? real(fd, backlog) : 0;
}

[[gnu::visibility("default")]] int accept(int fd, sockaddr* peer, socklen_t* size) {
  static auto* const real = FromLibc<decltype(::accept)>("accept");
  return IsListener(fd) ? AcceptOnce(peer, size) : real(fd, peer, size);
}

}  // extern "C"

}  // namespace content
