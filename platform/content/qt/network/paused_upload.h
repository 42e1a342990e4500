#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/lifetime.h"
#include "platform/base/timer.h"
#include "platform/base/values.h"
#include "platform/content/qt/devtools/devtools_session.h"

namespace content {

// The body of a paused request that comes from files and blobs, which the pause leaves out. The
// renderer that made the request keeps it for us up to this size; beyond it, or when the renderer
// does not answer, the request goes on without it.
class PausedUpload {
 public:
  static constexpr size_t kMaxSize = 16 * 1024 * 1024;

  // Whether `paused`, the parameters of Fetch.requestPaused, may have such a body.
  static bool MayBeMissing(const base::Value& paused);

  // `done` gets `paused` with the body in place, if it was to be had, from a later task.
  PausedUpload(DevToolsSession& reporter, base::Value paused,
               std::function<void(base::Value)> done);

 private:
  void Finish(std::optional<std::string> bytes);

  base::Value paused_;
  std::function<void(base::Value)> done_;
  base::OneShotTimer deadline_;
  base::Lifetime lifetime_;
};

}  // namespace content
