/*
 * Answers crash requests from the processes of one browser by having a minidump written for them.
 * Create adopts the listening socket found at a fixed descriptor number and learns the browser's
 * pid from it; Start publishes our own pid and starts a detached thread. That thread accepts
 * clients, receives requests, writes dumps and runs the callbacks one after another, so the client
 * list needs no lock, but a slow callback holds up everyone. The thread uses the server object,
 * which must therefore live as long as it serves.
 */
#include "platform/os/crash_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <vector>

#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/strings.h"
#include "platform/os/linux/crash/crash_request.h"
#include "platform/os/linux/crash/minidump_writer.h"

namespace os {
namespace {

constexpr int kMaxClients = 1024;
// Ends the walk even if parent ids, read at different moments, should form a loop.
constexpr int kMaxTreeDepth = 64;

// The browser removes the folder of its endpoint as it exits, but one that crashed leaves it: what
// is in it is ours alone, and the folder goes only if nothing else is.
void RemoveEndpointFolder() {
  const char* const folder = getenv(crash::kEndpointVariable);
  if (!folder) return;
  const std::filesystem::path path(folder);
  for (const char* name : {crash::kSocketName, crash::kServiceFileName})
    unlink((path / name).c_str());
  rmdir(path.c_str());
}

std::optional<ucred> PeerOf(int fd) {
  ucred peer = {};
  socklen_t size = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return std::nullopt;
  return peer;
}

bool IsListeningUnixSocket(int fd) {
  int listening = 0, domain = 0;
  socklen_t size = sizeof listening;
  if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) return false;
  // getsockopt writes the length back through this variable, so it is set anew for the second
  // call.
  size = sizeof domain;
  return getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) == 0 && domain == AF_UNIX;
}

std::optional<pid_t> ParentOf(pid_t pid) {
  const std::string status =
      base::ReadFile(base::StringPrintf("/proc/%d/status", pid), 1 << 16).contents.value_or("");
  // The newline ties the match to the start of a line, and 6 is the length of the text sought.
  // From "\nPPid:\t812\n" the substring is "\t812", which trims to 812.
  const size_t line = status.find("\nPPid:");
  if (line == std::string::npos) return std::nullopt;
  return base::ParseInteger<pid_t>(
      base::TrimWhitespace(status.substr(line + 6, status.find('\n', line + 1) - line - 6)));
}

// A process counts as part of its own tree. With browser 10, zygote 20 and renderer 30, the walk
// from 30 succeeds in the third round. Reaching pid 1 or 0, or a process that has gone, means no.
bool IsInTreeOf(pid_t pid, pid_t root) {
  for (int depth = 0; depth < kMaxTreeDepth && pid > 1; ++depth) {
    if (pid == root) return true;
    const auto parent = ParentOf(pid);
    if (!parent) return false;
    pid = *parent;
  }
  return false;
}

std::string NewDumpName() {
  uint8_t bytes[16] = {};
  // The empty name tells Dump that there is none to use.
  if (getrandom(bytes, sizeof bytes, 0) != sizeof bytes) return "";
  // Sets the version and variant bits: 0xff becomes 0x4f here, and 0xbf in the next line.
  bytes[6] = (bytes[6] & 0x0f) | 0x40;  // A random GUID.
  bytes[8] = (bytes[8] & 0x3f) | 0x80;
  std::string name;
  for (size_t i = 0; i < sizeof bytes; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) name += '-';
    name += base::StringPrintf("%02x", bytes[i]);
  }
  return name + ".dmp";
}

class LinuxCrashServer : public CrashServer {
 public:
  LinuxCrashServer(base::ScopedFd listener, pid_t browser, std::filesystem::path dump_folder,
                   Callbacks callbacks)
      : listener_(std::move(listener)),
        browser_(browser),
        dump_folder_(std::move(dump_folder)),
        callbacks_(std::move(callbacks)) {}

  bool Start() override {
    // The descriptor had to survive the exec that started this process. From now on it must not
    // leak into another program, which would keep the endpoint open after we end.
    if (fcntl(listener_.get(), F_SETFD, FD_CLOEXEC) != 0) return false;
    // Crashing processes look here to learn that someone will answer them.
    const char* const folder = getenv(crash::kEndpointVariable);
    const base::ScopedFd service(
        folder ? open((std::filesystem::path(folder) / crash::kServiceFileName).c_str(),
                      O_WRONLY | O_CLOEXEC | O_NOFOLLOW)
               : -1);
    const uint64_t pid = getpid();
    // Written in place over the eight bytes already there, because other processes have this file
    // mapped; a new file under the same name would leave them reading 0. Connections made before
    // the thread polls wait in the socket's queue.
    if (!service || pwrite(service.get(), &pid, sizeof pid, 0) != sizeof pid) return false;
    std::thread([this] { Serve(); }).detach();
    return true;
  }

 private:
  struct Client {
    base::ScopedFd connection;
    pid_t pid;
  };

  void Serve() {
    for (;;) {
      // Built again in each round, since clients come and go. Entry 0 is the listener, so entry i
      // belongs to clients_[i - 1].
      std::vector<pollfd> waits = {{listener_.get(), POLLIN, 0}};
      for (const Client& client : clients_) waits.push_back({client.connection.get(), POLLIN, 0});
      if (poll(waits.data(), waits.size(), -1) < 0) {
        if (errno == EINTR) continue;
        LOG(ERROR) << "The crash server stops: " << strerror(errno);
        return;
      }
      // Newest first, so that removing one leaves the indices of the rest.
      for (size_t i = waits.size() - 1; i > 0; --i) {
        // Any event counts, not just POLLIN: a hang-up must reach Receive too, where recvmsg
        // reports it and the client is removed.
        if (waits[i].revents) Receive(i - 1);
      }
      if (waits[0].revents & POLLIN) Accept();
    }
  }

  void Accept() {
    base::ScopedFd connection(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!connection) return;
    const auto peer = PeerOf(connection.get());
    // Returning here closes the connection, so a refused process fails to send its request and
    // does not wait for an answer.
    if (!peer || peer->uid != getuid() || clients_.size() >= kMaxClients) return;
    clients_.push_back({std::move(connection), peer->pid});
    callbacks_.client_connected(peer->pid);
  }

  void Receive(size_t index) {
    Client& client = clients_[index];
    auto request = std::make_unique<crash::Request>();
    iovec bytes = {request.get(), sizeof *request};
    // Has room for more descriptors than the one a request carries, so that extra ones are
    // received, counted and closed.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(4 * sizeof(int))];
    msghdr message = {};
    message.msg_iov = &bytes;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t size = recvmsg(client.connection.get(), &message, MSG_CMSG_CLOEXEC);
    if (size < 0 && (errno == EINTR || errno == EAGAIN)) return;

    // Done before the checks that follow, so that the descriptors of a refused message have an
    // owner that closes them.
    const auto [sender, descriptors] = crash::TakeAncillary(message, size);
    if (size <= 0) {
      // Copied first, because the erase leaves the client reference dangling.
      const pid_t pid = client.pid;
      clients_.erase(clients_.begin() + static_cast<ptrdiff_t>(index));
      if (pid == browser_) RemoveEndpointFolder();
      callbacks_.client_exited(pid);
      return;
    }
    auto keys = crash::DecodeRequestKeys(
        {reinterpret_cast<const char*>(request.get()), static_cast<size_t>(size)});
    if (descriptors.size() != 1 || !sender || sender->uid != getuid() ||
        (message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) || !keys) {
      LOG(ERROR) << "A malformed crash request from pid " << client.pid << " is dropped";
      return;
    }
    // The answer's descriptor goes, and so lets the crashed process go on, whatever happens.
    Dump(sender->pid, *request, std::move(*keys));
    const char done = 'k';
    (void)!write(descriptors[0].get(), &done, 1);
  }

  // The pid is the one from the message's credentials, not the one noted at connect time: a forked
  // process may send over a connection that its parent opened.
  void Dump(pid_t pid, const crash::Request& request, std::map<std::string, std::string> keys) {
    if (pid != browser_ && !IsInTreeOf(pid, browser_)) {
      LOG(ERROR) << "No dump for pid " << pid << ", which is not of the browser's processes";
      return;
    }
    const std::string name = NewDumpName();
    CrashDump dump{.pid = pid,
                   .from_browser = pid == browser_,
                   .path = dump_folder_ / name,
                   .keys = std::move(keys)};
    // Without a name the path would be the folder itself, so that case is tested before the writer
    // runs.
    if (name.empty() || !crash::WriteMinidump(pid, request, dump.path)) {
      LOG(ERROR) << "Could not write the dump of pid " << pid;
      return;
    }
    callbacks_.dump_written(dump);
  }

  const base::ScopedFd listener_;
  const pid_t browser_;
  const std::filesystem::path dump_folder_;
  const Callbacks callbacks_;
  std::vector<Client> clients_;
};

}  // namespace

std::unique_ptr<CrashServer> CrashServer::Create(std::filesystem::path dump_folder,
                                                 Callbacks callbacks) {
  // When the program was not started as the service, this number may belong to some other
  // descriptor, which must not be adopted and closed.
  if (!IsListeningUnixSocket(crash::kServiceEndpointFd)) return nullptr;
  base::ScopedFd listener(crash::kServiceEndpointFd);
  // The listening socket says who made it: the browser.
  const auto maker = PeerOf(listener.get());
  if (!maker || maker->uid != getuid()) return nullptr;
  return std::make_unique<LinuxCrashServer>(std::move(listener), maker->pid, std::move(dump_folder),
                                            std::move(callbacks));
}

}  // namespace os
