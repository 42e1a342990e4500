#pragma once

#include <filesystem>

#include "platform/base/path_service.h"

namespace ostrel {

// Holds the runtime's archive and, in a packaged program, the application's.
inline std::filesystem::path GetResourcesPath() {
  return base::ExecutablePath().parent_path() / "resources";
}

}  // namespace ostrel
