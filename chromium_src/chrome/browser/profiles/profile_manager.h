#pragma once

#include <memory>
#include <vector>

#include "chromium_src/chrome/browser/profiles/profile.h"

// Owns the profiles that have a folder. Each of those owns its in-memory companion.
class ProfileManager {
 public:
  ~ProfileManager();

  // The default profile, which lives in the user data directory itself. Made on first use.
  static Profile& GetLastUsedProfile();

  void AddProfile(std::unique_ptr<Profile> profile);

 private:
  std::vector<std::unique_ptr<Profile>> profiles_;
};
