#include "platform/os/profile_lock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/base/files.h"
#include "platform/base/strings.h"

namespace os {
namespace {

// The host part names this machine: by its name, by a loopback address (as /etc/hosts often maps
// the name), or by the address of one of its interfaces.
bool IsThisHost(const std::string& host) {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof(name) - 1) == 0 && host == name) return true;
  in_addr v4;
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127) return true;
  if (host == "::1") return true;
  ifaddrs* addresses = nullptr;
  if (getifaddrs(&addresses) != 0) return false;
  bool found = false;
  for (const ifaddrs* at = addresses; at && !found; at = at->ifa_next) {
    if (!at->ifa_addr) continue;
    char text[INET6_ADDRSTRLEN] = {};
    const int family = at->ifa_addr->sa_family;
    const void* address =
        family == AF_INET ? static_cast<const void*>(
                                &reinterpret_cast<const sockaddr_in*>(at->ifa_addr)->sin_addr)
        : family == AF_INET6 ? static_cast<const void*>(
                                   &reinterpret_cast<const sockaddr_in6*>(at->ifa_addr)->sin6_addr)
                             : nullptr;
    found = address && inet_ntop(family, address, text, sizeof(text)) && host == text;
  }
  freeifaddrs(addresses);
  return found;
}

}  // namespace

bool IsLockLinkHeld(const std::filesystem::path& link) {
  char target[PATH_MAX];
  const ssize_t length = readlink(link.c_str(), target, sizeof(target) - 1);
  if (length <= 0) return false;
  const std::string_view text(target, length);
  const size_t separator = text.rfind(":+");
  if (separator == std::string_view::npos) return true;
  const auto pid = base::ParseInteger<pid_t>(text.substr(separator + 2));
  if (!pid || *pid <= 0 || !IsThisHost(std::string(text.substr(0, separator)))) return true;
  return kill(*pid, 0) == 0 || errno == EPERM;
}

bool IsFileLockHeld(const std::filesystem::path& file) {
  const base::ScopedFd fd(open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat status;
  if (!fd || fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd.get(), F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace os
