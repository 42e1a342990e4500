#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "halvek/browser/password_manager/password_form.h"
#include "halvek/utility/importer/imported_cookie.h"

namespace halvek {

// The cookies of a Firefox profile folder, from a private copy of "cookies.sqlite". Its domain is
// "." and the registrable domain of the host, which newer schemas no longer store. None is left
// out. Nothing when the file is missing or cannot be read.
std::optional<std::vector<ImportedCookie>> ReadFirefoxCookies(const std::filesystem::path& profile);

// The sites for which the user told Firefox never to save logins, from "permissions.sqlite", as
// logins that are blacklisted by the user.
std::optional<std::vector<PasswordForm>> ReadFirefoxNeverSaveSites(
    const std::filesystem::path& profile);

}  // namespace halvek
