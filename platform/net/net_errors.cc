/*
 * Translates net error codes to names and back, and system errors to net errors. The table is
 * filled by including net_error_list.inc with NET_ERROR defined to produce an entry, so a code
 * added there gains its name in both directions.
 */
#include "platform/net/net_errors.h"

#include <algorithm>
#include <cerrno>

namespace net {
namespace {

constexpr std::string_view kPrefix = "net::";

struct NamedError {
  std::string_view name;
  int code;
};

constexpr NamedError kErrors[] = {
    {"OK", OK},
#define NET_ERROR(name, code) {"ERR_" #name, code},
#include "platform/net/net_error_list.inc"
#undef NET_ERROR
};

}  // namespace

std::string ErrorToShortString(int error) {
  const auto found = std::ranges::find(kErrors, error, &NamedError::code);
  return std::string(found == std::end(kErrors) ? "<unknown>" : found->name);
}

std::string ErrorToString(int error) { return std::string(kPrefix) + ErrorToShortString(error); }

// Takes the name with or without "net::". An unknown name becomes ERR_FAILED, so a code outside
// the table does not survive the way to text and back.
int ErrorFromString(std::string_view name) {
  if (name.starts_with(kPrefix)) name.remove_prefix(kPrefix.size());
  const auto found = std::ranges::find(kErrors, name, &NamedError::name);
  return found == std::end(kErrors) ? ERR_FAILED : found->code;
}

// Call it only after a failure: 0 has no case and would become ERR_FAILED as well.
int MapSystemError(int system_error) {
  switch (system_error) {
    case ENOENT:
    case ENOTDIR:
      return ERR_FILE_NOT_FOUND;
    case EACCES:
    case EISDIR:
    case EPERM:
    case EROFS:
      return ERR_ACCESS_DENIED;
    case EDQUOT:
    case ENOSPC:
      return ERR_FILE_NO_SPACE;
    case ENAMETOOLONG:
      return ERR_FILE_PATH_TOO_LONG;
    case EMFILE:
    case ENFILE:
      return ERR_INSUFFICIENT_RESOURCES;
    default:
      return ERR_FAILED;
  }
}

}  // namespace net
