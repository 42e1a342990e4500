#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace content {

struct FileChooserParams {
  enum class Mode { kOpen, kOpenMultiple, kUploadFolder, kSave };

  Mode mode = Mode::kOpen;
  std::filesystem::path default_file_name;
  std::vector<std::string> accept_types;  // MIME types, and extensions with their dot.
};

// No paths cancel. The engine lists a chosen folder itself, and drops the answer to a frame that
// has gone.
using FileChooserCallback = std::function<void(const std::vector<std::filesystem::path>& paths)>;

}  // namespace content
