#pragma once

#include <functional>
#include <string>

#include "platform/base/gurl.h"
#include "platform/base/values.h"

namespace content {

// A script that the embedder runs in frames of a page, as an extension's content script.
struct ScriptInjection {
  enum class RunAt { kUndefined, kDocumentStart, kDocumentEnd, kDocumentIdle };

  std::string code;
  // Unless in the page's own world, the script runs in the isolated world of this name.
  std::string world_name;
  bool main_world = false;
  bool all_frames = false;
  // 0 for the main frame, else the frame's tree node id.
  int frame_id = 0;
  bool match_about_blank = false;
  // The script waits for the document to reach that point.
  RunAt run_at = RunAt::kUndefined;
  bool wants_result = false;
};

// `error` is empty when the script ran in every frame. `result` is the value of each frame's
// script, in an array for all frames.
using ScriptInjectionCallback =
    std::function<void(const std::string& error, const GURL& frame_url, base::Value result)>;

}  // namespace content
