#pragma once

#include <string>
#include <string_view>

namespace net {

// Results travel as int, because scripts and the engine know codes that have no name here.
enum Error : int {
  OK = 0,
#define NET_ERROR(name, code) ERR_##name = code,
#include "platform/net/net_error_list.inc"
#undef NET_ERROR
};

// "ERR_ABORTED"; "OK" for 0 and "<unknown>" for a code without a name.
std::string ErrorToShortString(int error);
// "net::ERR_ABORTED".
std::string ErrorToString(int error);
// Reads either form. A name that is not known gives ERR_FAILED.
int ErrorFromString(std::string_view name);

// The error for an errno of a file operation.
int MapSystemError(int system_error);

}  // namespace net
