#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// The name, without ".desktop", under which the desktop knows the application with this
// application user model id: its desktop entry, the entry's autostart copy, its windows' class,
// the dock's launcher URI and the notifications' "desktop-entry". Letters, digits and "_.-" stay;
// every other character becomes "_", as does a leading "." or "-", so that no id names a folder, a
// hidden file or an option. Empty gives "_"; a long id is cut to kMaxDesktopFileIdSize bytes, which
// leaves room for ".desktop" in a file name.
std::string MakeDesktopFileId(std::string_view app_user_model_id);

inline constexpr size_t kMaxDesktopFileIdSize = 200;

}  // namespace ostrel
