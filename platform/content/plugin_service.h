#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct PepperPluginInfo {
  enum Permission { kDev = 1, kPrivate = 2, kBypassUserGesture = 4, kFlash = 16 };

  struct MimeType {
    std::string type;
    std::string extension;
    std::string description;
  };

  std::filesystem::path path;
  std::string name;
  std::string version;
  std::string description;
  std::vector<MimeType> mime_types;
  int permissions = 0;
  bool is_out_of_process = false;
};

// This engine cannot load plug-ins, and says so in the log.
void RegisterPepperPlugin(const PepperPluginInfo& plugin);
bool CanLoadPepperPlugin(const PepperPluginInfo& plugin);

}  // namespace content
