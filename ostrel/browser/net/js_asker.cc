#include "ostrel/browser/net/js_asker.h"

namespace ostrel {

std::optional<int> GetAnsweredError(const std::optional<base::Value>& answer) {
  if (!answer) return net::ERR_NOT_IMPLEMENTED;
  const auto error = base::As<int>(answer->is_object() ? base::At(*answer, "error") : *answer);
  // These mean "still at work" and "so many bytes", which no failure can.
  if (error == net::ERR_IO_PENDING || error > 0) return net::ERR_FAILED;
  return error;
}

}  // namespace ostrel
