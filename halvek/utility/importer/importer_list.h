#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "halvek/utility/importer/source_profile.h"

namespace halvek {

// Where detection looks: the user's configuration folder (XDG_CONFIG_HOME, else ~/.config) and the
// home folder, under which Firefox keeps ".mozilla/firefox".
struct SourceFolders {
  std::filesystem::path config;
  std::filesystem::path home;

  static SourceFolders ForCurrentUser();
};

// The profiles of other browsers on this machine, in the order that they are offered: Firefox's
// default profile, then those of Chrome, Chrome Canary and Chromium, then, when asked for, a
// bookmarks file. Reads files, so it runs on the file thread.
std::vector<SourceProfile> DetectSourceProfiles(const SourceFolders& folders,
                                                const std::string& locale,
                                                bool include_interactive_profiles);

}  // namespace halvek
