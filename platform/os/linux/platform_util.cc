#include "platform/os/platform_util.h"

#include <gio/gio.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QUrl>
#include <chrono>
#include <optional>

#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/os/launch.h"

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

bool Open(const std::string& target, const std::filesystem::path& working_folder = {}) {
  const std::string argv[] = {"xdg-open", target};
  std::future<bool> succeeded = os::LaunchDetachedProcess(argv, working_folder);
  if (!succeeded.valid()) return false;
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
