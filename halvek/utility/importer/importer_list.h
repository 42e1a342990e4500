#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "halvek/utility/importer/source_profile.h"
#include "platform/base/lifetime.h"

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

// The profiles that the last detection found. Detection runs on the file thread; its answer
// replaces the list on the calling thread, unless the list has gone by then.
class ImporterList {
 public:
  void DetectSourceProfiles(const std::string& locale, bool include_interactive_profiles,
                            std::function<void()> done);

  size_t count() const { return source_profiles_.size(); }
  // Null for an index beyond the list.
  const SourceProfile* GetSourceProfileAt(size_t index) const {
    return index < source_profiles_.size() ? &source_profiles_[index] : nullptr;
  }

 private:
  std::vector<SourceProfile> source_profiles_;
  base::Lifetime lifetime_;
};

}  // namespace halvek
