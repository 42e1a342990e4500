#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content {

// A content decryption module that pages may use through Encrypted Media.
struct CdmInfo {
  std::string type;  // Such as "Widevine".
  std::string version;
  std::filesystem::path path;  // The library.
  std::vector<std::string> codecs;
};

// The modules that the engine is given. It takes them only as it starts, so one registered later
// counts from the next start on.
class CdmRegistry {
 public:
  // Replaces the one of the same type.
  static void RegisterCdm(CdmInfo info);
  static std::vector<CdmInfo> GetAllRegisteredCdms();
  static bool TakesEffectNow();
};

}  // namespace content
