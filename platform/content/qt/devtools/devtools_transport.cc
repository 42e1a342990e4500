#include "platform/content/qt/devtools/devtools_transport.h"

#include <glib-unix.h>
#include <sys/socket.h>

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include "platform/base/task_runner.h"
#include "platform/base/values.h"

namespace content {
namespace {

constexpr char kFinalTextFrame = '\x81';
constexpr char kMasked = '\x80';
constexpr size_t kLengthInTwoBytes = 126;
constexpr size_t kLengthInEightBytes = 127;

std::string Frame(std::string_view payload) {
  const size_t size = payload.size();
  const int length_bytes = size < kLengthInTwoBytes ? 0 : size <= 0xFFFF ? 2 : 8;
  const size_t mark = length_bytes == 0   ? size
                      : length_bytes == 2 ? kLengthInTwoBytes
                                          : kLengthInEightBytes;
  std::string frame{kFinalTextFrame, static_cast<char>(kMasked | mark)};
  for (int byte = length_bytes; byte--;) frame += static_cast<char>(size >> 8 * byte);
  frame.append(4, '\0');  // A mask of zeros leaves the payload as it is.
  return frame.append(payload);
}

}  // namespace

// Calls `read` whenever the socket has something. On GLib's loop, which the toolkit runs on unless
// told otherwise, that comes before the toolkit's own events: a window's first paint would hold up
// the engine's answers, and with them the first page, by as long as it takes.
class DevToolsTransport::ReadWatch {
 public:
  ReadWatch(int fd, std::function<void()> read) : read_(std::move(read)) {
    const QAbstractEventDispatcher* const loop = QAbstractEventDispatcher::instance();
    if (!loop || !loop->inherits("QEventDispatcherGlib")) {
      notifier_.emplace(fd, QSocketNotifier::Read);
      QObject::connect(&*notifier_, &QSocketNotifier::activated, read_);
      return;
    }
    source_ = g_unix_fd_source_new(fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR));
    g_source_set_priority(source_, G_PRIORITY_HIGH);
    // What it reads may open a dialog, whose loop must go on reading.
    g_source_set_can_recurse(source_, true);
    g_source_set_callback(source_, G_SOURCE_FUNC(&ReadWatch::Ready), this, nullptr);
    g_source_attach(source_, g_main_context_default());
  }
  ~ReadWatch() { Stop(); }

  void Stop() {
    if (notifier_) notifier_->setEnabled(false);
    if (source_) {
      g_source_destroy(source_);
      g_source_unref(std::exchange(source_, nullptr));
    }
  }

 private:
  static gboolean Ready(int, GIOCondition, void* watch) {
    static_cast<ReadWatch*>(watch)->read_();
    return G_SOURCE_CONTINUE;
  }

  const std::function<void()> read_;
  std::optional<QSocketNotifier> notifier_;
  GSource* source_ = nullptr;
};

DevToolsTransport::DevToolsTransport(base::ScopedFd socket,
                                     std::function<void(std::string_view)> receive,
                                     std::function<void()> broken)
    : socket_(std::move(socket)),
      receive_(std::move(receive)),
      broken_(std::move(broken)),
      read_watch_(std::make_unique<ReadWatch>(socket_.get(), [this] { Read(); })) {
  // The endpoint's path holds a random token that we have to ask for.
  Write("GET /json/version HTTP/1.1\r\nHost: localhost\r\n\r\n");
}

DevToolsTransport::~DevToolsTransport() = default;

void DevToolsTransport::Send(std::string_view message) {
  if (is_open_) {
    Write(Frame(message));
  } else {
    unsent_ += Frame(message);
  }
}

// Blocking is brief: the server's thread reads whatever our thread is doing.
void DevToolsTransport::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno != EINTR) return;  // Read will find the socket closed.
    if (sent > 0) bytes.remove_prefix(sent);
  }
}

void DevToolsTransport::Read() {
  char buffer[256 << 10];
  const ssize_t size = recv(socket_.get(), buffer, sizeof buffer, MSG_DONTWAIT);
  if (size < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (size <= 0) {
    read_watch_->Stop();
    return broken_();
  }

  input_.erase(0, std::exchange(consumed_, 0));
  input_.append(buffer, size);
  if (!is_open_) ReadHandshake();
  if (is_open_) DeliverMessages();
}

void DevToolsTransport::ReadHandshake() {
  const size_t end_of_head = input_.find("\r\n\r\n");
  if (end_of_head == std::string::npos) return;
  const size_t body = end_of_head + 4;

  if (input_.starts_with("HTTP/1.1 101")) {
    consumed_ = body;
    is_open_ = true;
    Write(std::exchange(unsent_, {}));
  } else if (const auto version = base::ParseJson(input_.substr(body))) {
    const auto url = base::Find<std::string>(*version, "webSocketDebuggerUrl").value_or("");
    const size_t path = url.find("/devtools/");
    if (path == std::string::npos) return broken_();
    input_.clear();
    Write("GET " + url.substr(path) +
          " HTTP/1.1\r\nHost: localhost\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
          "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==\r\n\r\n");
  }
}

void DevToolsTransport::DeliverMessages() {
  while (const std::optional<std::string_view> message = TakeFrame()) {
    // Should the receiver open a blocking dialog, its loop must go on with the rest.
    if (consumed_ < input_.size() && !std::exchange(is_delivery_posted_, true)) {
      base::UiThread().PostTask(lifetime_.Guard([this] {
        is_delivery_posted_ = false;
        DeliverMessages();
      }));
    }
    receive_(*message);
  }
  if (consumed_ == input_.size()) {
    input_.clear();
    input_.shrink_to_fit();
    consumed_ = 0;
  }
}

std::optional<std::string_view> DevToolsTransport::TakeFrame() {
  const std::string_view input = std::string_view(input_).substr(consumed_);
  if (input.size() < 2) return std::nullopt;

  size_t length = input[1] & ~kMasked;
  const size_t header = length < kLengthInTwoBytes ? 2 : length == kLengthInTwoBytes ? 4 : 10;
  if (input.size() < header) return std::nullopt;
  if (header > 2) length = 0;
  for (const unsigned char byte : input.substr(2, header - 2)) length = length << 8 | byte;
  if (input.size() - header < length) return std::nullopt;

  consumed_ += header + length;
  return input.substr(header, length);
}

}  // namespace content
