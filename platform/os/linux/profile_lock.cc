#include "platform/os/profile_lock.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/base/strings.h"

namespace os {

bool IsLockLinkHeld(const std::filesystem::path& link) {
  char target[PATH_MAX];
  const ssize_t length = readlink(link.c_str(), target, sizeof(target) - 1);
  if (length <= 0) return false;
  const std::string_view text(target, length);
  const size_t separator = text.rfind(":+");
  if (separator == std::string_view::npos) return true;
  const auto pid = base::ParseInteger<pid_t>(text.substr(separator + 2));
  if (!pid || *pid <= 0) return true;
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof(host) - 1) != 0 || text.substr(0, separator) != host) return true;
  return kill(*pid, 0) == 0 || errno == EPERM;
}

}  // namespace os
