#include "platform/os/process_singleton.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <chrono>
#include <map>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/timer.h"
#include "platform/os/linux/singleton_message.h"

// The running instance holds an exclusive flock on "SingletonLock" in the user data folder, and
// writes there the path of its socket and a newline. The socket lies in a folder of its own, open
// to this user only, outside the user data folder: a socket's path takes at most 107 bytes. A later
// instance sends its working folder and then its command line, each ended by a NUL, closes its end
// for writing and waits for "ok" or "busy".
namespace os {
namespace {

using namespace std::chrono_literals;

constexpr char kLockName[] = "SingletonLock";
constexpr char kAcknowledged[] = "ok";
constexpr char kBusy[] = "busy";
constexpr size_t kMaxConnections = 16;
constexpr auto kTakeOverTime = 8s;
constexpr auto kRetryDelay = 50ms;
constexpr auto kReplyTime = 5s;

std::optional<sockaddr_un> SocketAddress(const std::filesystem::path& path) {
  sockaddr_un address{.sun_family = AF_UNIX};
  if (path.native().size() >= sizeof(address.sun_path)) return std::nullopt;
  path.native().copy(address.sun_path, sizeof(address.sun_path) - 1);
  return address;
}

bool IsOwnUser(int socket) {
  ucred peer{};
  socklen_t size = sizeof(peer);
  return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

// The socket path that the lock file names; none while the holder has not written it.
std::optional<std::filesystem::path> ReadSocketPath(int lock) {
  char buffer[256];
  const ssize_t size = pread(lock, buffer, sizeof(buffer), 0);
  if (size <= 1 || buffer[size - 1] != '\n') return std::nullopt;
  return std::filesystem::path(std::string(buffer, size - 1));
}

enum class Delivery { kAcknowledged, kBusy, kFailed };

Delivery Deliver(const std::filesystem::path& socket_path, const std::string& message) {
  const std::optional<sockaddr_un> address = SocketAddress(socket_path);
  const base::ScopedFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!address || !socket ||
      connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0 ||
      !IsOwnUser(socket.get()) || !base::WriteAll(socket.get(), message) ||
      shutdown(socket.get(), SHUT_WR) != 0) {
    return Delivery::kFailed;
  }
  std::string reply;
  const auto deadline = std::chrono::steady_clock::now() + kReplyTime;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd readable{.fd = socket.get(), .events = POLLIN};
    if (left <= 0ms || poll(&readable, 1, int(left.count())) <= 0) return Delivery::kFailed;
    char buffer[16];
    const ssize_t size = read(socket.get(), buffer, sizeof(buffer));
    if (size < 0 && errno == EINTR) continue;
    if (size <= 0) break;
    reply.append(buffer, size);
    if (reply.size() > sizeof(kBusy)) return Delivery::kFailed;
  }
  if (reply == kAcknowledged) return Delivery::kAcknowledged;
  return reply == kBusy ? Delivery::kBusy : Delivery::kFailed;
}

}  // namespace

// Holds the lock and hears later instances.
class ProcessSingleton::Listener {
 public:
  static std::unique_ptr<Listener> Create(base::ScopedFd lock,
                                          const NotificationCallback& callback) {
    auto listener = std::unique_ptr<Listener>(new Listener(std::move(lock), callback));
    return listener->Listen() ? std::move(listener) : nullptr;
  }

  // The lock goes last, so that the next instance finds no socket of this one's.
  ~Listener() {
    connections_.clear();
    listening_.reset();
    socket_ = base::ScopedFd();
    if (!folder_.empty()) base::RemoveTree(folder_);
    [[maybe_unused]] const int truncated = ftruncate(lock_.get(), 0);
  }

 private:
  // A notifier may go while it emits.
  using Notifier = std::unique_ptr<QSocketNotifier, decltype([](QSocketNotifier* notifier) {
                                     notifier->setEnabled(false);
                                     notifier->deleteLater();
                                   })>;

  struct Connection {
    base::ScopedFd socket;
    std::string received;
    Notifier readable;
    base::OneShotTimer deadline;  // A sender that never finishes holds no place for long.
  };

  Listener(base::ScopedFd lock, const NotificationCallback& callback)
      : lock_(std::move(lock)), callback_(callback) {}

  bool Listen() {
    std::optional<std::filesystem::path> folder = base::CreateTemporaryDirectory("halvek-instance");
    std::optional<sockaddr_un> address;
    if (folder) address = SocketAddress(*folder / "socket");
    if (folder && !address) {
      base::RemoveTree(*folder);
      char name[] = "/tmp/halvek-instance-XXXXXX";
      folder.reset();
      if (mkdtemp(name)) folder = name;
      if (folder) address = SocketAddress(*folder / "socket");
    }
    if (!folder || !address) return false;
    folder_ = *folder;

    socket_ = base::ScopedFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const std::string line = (folder_ / "socket").native() + '\n';
    if (!socket_ ||
        bind(socket_.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0 ||
        listen(socket_.get(), SOMAXCONN) != 0 || ftruncate(lock_.get(), 0) != 0 ||
        pwrite(lock_.get(), line.data(), line.size(), 0) != ssize_t(line.size())) {
      return false;
    }
    listening_ = Notifier(new QSocketNotifier(socket_.get(), QSocketNotifier::Read));
    QObject::connect(listening_.get(), &QSocketNotifier::activated, [this] { Accept(); });
    return true;
  }

  void Accept() {
    for (;;) {
      base::ScopedFd socket(accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
      if (!socket) return;
      if (!IsOwnUser(socket.get()) || connections_.size() == kMaxConnections) continue;
      const int fd = socket.get();
      Connection& connection = connections_[fd];
      connection.socket = std::move(socket);
      connection.readable = Notifier(new QSocketNotifier(fd, QSocketNotifier::Read));
      QObject::connect(connection.readable.get(), &QSocketNotifier::activated,
                       [this, fd] { Read(fd); });
      connection.deadline.Start(kReplyTime, [this, fd] { connections_.erase(fd); });
    }
  }

  void Read(int fd) {
    Connection& connection = connections_.at(fd);
    char buffer[16384];
    ssize_t size;
    while ((size = read(fd, buffer, sizeof(buffer))) > 0) {
      connection.received.append(buffer, size);
      if (connection.received.size() > SingletonMessage::kMaxSize)
        return void(connections_.erase(fd));
    }
    if (size < 0 && (errno == EAGAIN || errno == EINTR)) return;

    // The sender has said all. It waits for the answer, which the callback may take a while to
    // give.
    auto node = connections_.extract(fd);
    const std::optional<SingletonMessage> message =
        SingletonMessage::Decode(node.mapped().received);
    if (!message) return;
    // The callback may end this listener, and the singleton with it.
    const NotificationCallback callback = callback_;
    const bool taken = callback(message->argv, message->working_folder);
    base::WriteAll(fd, taken ? kAcknowledged : kBusy);
  }

  const base::ScopedFd lock_;
  const NotificationCallback& callback_;
  std::filesystem::path folder_;
  base::ScopedFd socket_;
  Notifier listening_;
  std::map<int, Connection> connections_;
};

ProcessSingleton::ProcessSingleton(std::filesystem::path user_data_folder,
                                   NotificationCallback callback)
    : user_data_folder_(std::move(user_data_folder)), callback_(std::move(callback)) {}

ProcessSingleton::~ProcessSingleton() { Cleanup(); }

ProcessSingleton::NotifyResult ProcessSingleton::NotifyOtherProcessOrCreate() {
  if (listener_) return NotifyResult::kProcessNone;
  const std::filesystem::path lock_path = user_data_folder_ / kLockName;
  const auto deadline = std::chrono::steady_clock::now() + kTakeOverTime;
  do {
    // Only the instance that will hold the lock makes the folder and the file.
    base::ScopedFd lock(open(lock_path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (!lock && errno == ENOENT && base::CreatePrivateDirectory(user_data_folder_))
      lock =
          base::ScopedFd(open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock) return NotifyResult::kLockError;

    if (flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
      listener_ = Listener::Create(std::move(lock), callback_);
      return listener_ ? NotifyResult::kProcessNone : NotifyResult::kLockError;
    }
    if (errno != EWOULDBLOCK) return NotifyResult::kLockError;

    if (const std::optional<std::filesystem::path> socket = ReadSocketPath(lock.get())) {
      std::error_code error;
      const std::filesystem::path folder = std::filesystem::current_path(error);
      const SingletonMessage message{.working_folder = folder, .argv = GetStartingArgv()};
      switch (Deliver(*socket, message.Encode())) {
        case Delivery::kAcknowledged:
          return NotifyResult::kProcessNotified;
        case Delivery::kBusy:  // It is ending, and will let go of the lock.
        case Delivery::kFailed:
          break;
      }
    }
    std::this_thread::sleep_for(kRetryDelay);
  } while (std::chrono::steady_clock::now() < deadline);
  return NotifyResult::kProfileInUse;
}

void ProcessSingleton::Cleanup() { listener_.reset(); }

std::vector<std::string> ProcessSingleton::GetStartingArgv() {
  const std::optional<std::string> line =
      base::ReadFile("/proc/self/cmdline", SingletonMessage::kMaxSize).contents;
  std::optional<std::vector<std::string>> argv;
  if (line) argv = SplitAtNuls(*line, SingletonMessage::kMaxArguments);
  return argv.value_or(std::vector<std::string>());
}

}  // namespace os
