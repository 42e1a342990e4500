#include "platform/os/platform_util.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QUrl>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "platform/base/files.h"
#include "platform/base/logging.h"

namespace platform_util {
namespace {

using namespace std::chrono_literals;

// On some desktops xdg-open lasts as long as the program that it starts. A refusal comes at once.
constexpr auto kRefusalTime = 1s;
constexpr std::chrono::milliseconds kFileManagerTimeout = 5s;

bool HasNul(const std::string& text) { return text.find('\0') != std::string::npos; }

// Absolute, and so never taken for an option or a URL.
std::optional<std::filesystem::path> ItemPath(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error || HasNul(path)) return std::nullopt;
  return absolute.has_filename() ? absolute : absolute.parent_path();
}

std::optional<pid_t> SpawnOpener(const std::string& target, const std::filesystem::path& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  // The program outlives this one, and must not inherit the signals that Node ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all_signals;
  sigfillset(&all_signals);
  posix_spawnattr_setsigdefault(&attributes, &all_signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF);

  const char* const argv[] = {"xdg-open", target.c_str(), nullptr};
  pid_t pid;
  const int error =
      posix_spawnp(&pid, argv[0], &actions, &attributes, const_cast<char**>(argv), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error ? std::nullopt : std::optional(pid);
}

bool Open(const std::string& target, const std::filesystem::path& working_folder = {}) {
  const std::optional<pid_t> pid = SpawnOpener(target, working_folder);
  if (!pid) return false;

  std::packaged_task<bool()> reap([pid] {
    int status = 0;
    TEMP_FAILURE_RETRY(waitpid(*pid, &status, 0));
    return status == 0;
  });
  std::future<bool> succeeded = reap.get_future();
  std::thread(std::move(reap)).detach();
  return succeeded.wait_for(kRefusalTime) == std::future_status::timeout || succeeded.get();
}

bool SelectInFileManager(const std::filesystem::path& item) {
  const QString service = "org.freedesktop.FileManager1";
  QDBusMessage call = QDBusMessage::createMethodCall(service, "/org/freedesktop/FileManager1",
                                                     service, "ShowItems");
  call << QStringList(QUrl::fromLocalFile(item.c_str()).toString(QUrl::FullyEncoded)) << QString();
  const QDBusMessage reply =
      QDBusConnection::sessionBus().call(call, QDBus::Block, kFileManagerTimeout.count());
  if (reply.type() == QDBusMessage::ReplyMessage) return true;

  LOG(WARNING) << "platform_util::ShowItemInFolder(): Can't open full_path = " << item << " "
               << reply.errorMessage().toStdString();
  return false;
}

}  // namespace

bool ShowItemInFolder(const std::filesystem::path& path) {
  const auto item = ItemPath(path);
  if (!item) return false;
  if (base::PathExists(*item) && SelectInFileManager(*item)) return true;
  return base::DirectoryExists(item->parent_path()) && OpenItem(item->parent_path());
}

bool OpenItem(const std::filesystem::path& path) {
  const auto item = ItemPath(path);
  return item && base::PathExists(*item) && Open(*item, item->parent_path());
}

bool OpenExternal(const std::string& url) {
  // xdg-open knows no "--", and no URL starts with a dash.
  return !url.empty() && !url.starts_with('-') && !HasNul(url) && Open(url);
}

bool MoveItemToTrash(const std::filesystem::path& path) {
  const auto item = ItemPath(path);
  if (!item) return false;
  // Not QFile::moveToTrash, which falls back on the working folder when it cannot make a trash.
  GFile* const file = g_file_new_for_path(item->c_str());
  const bool moved = g_file_trash(file, nullptr, nullptr);
  g_object_unref(file);
  return moved;
}

void Beep() { QApplication::beep(); }

}  // namespace platform_util
