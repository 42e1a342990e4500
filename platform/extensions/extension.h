#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/gurl.h"
#include "platform/base/values.h"
#include "platform/extensions/url_pattern.h"

namespace extensions {

inline constexpr char kExtensionScheme[] = "chrome-extension";

// Scripts and style sheets that go into the pages that a set of patterns picks.
struct ContentScript {
  enum class RunAt { kDocumentStart, kDocumentEnd, kDocumentIdle };

  std::vector<URLPattern> matches;
  std::vector<URLPattern> exclude_matches;
  // "*" stands for any text and "?" for one character, over the whole URL.
  std::vector<std::string> include_globs;
  std::vector<std::string> exclude_globs;
  // Paths inside the extension's folder.
  std::vector<std::string> js;
  std::vector<std::string> css;
  // The files' contents, once read.
  std::vector<std::string> js_sources;
  std::vector<std::string> css_sources;
  RunAt run_at = RunAt::kDocumentIdle;
  bool all_frames = false;
  bool match_about_blank = false;

  bool MatchesURL(const GURL& url) const;
};

// An extension as its manifest describes it. Made once, then shared and never changed.
struct Extension {
  enum class Type {
    kUnknown,
    kExtension,
    kTheme,
    kUserScript,
    kHostedApp,
    kLegacyPackagedApp,
    kPackagedApp,
    kSharedModule,
  };
  // The numbers are those that scripts and stored settings use.
  enum class Location {
    kInvalid = 0,
    kInternal = 1,
    kExternalPref = 2,
    kExternalRegistry = 3,
    kUnpacked = 4,
    kComponent = 5,
    kExternalPrefDownload = 6,
    kExternalPolicyDownload = 7,
    kCommandLine = 8,
    kExternalPolicy = 9,
    kExternalComponent = 10,
  };
  enum class IncognitoMode { kSpanning, kSplit, kNotAllowed };

  static constexpr char kGeneratedBackgroundPage[] = "_generated_background_page.html";

  std::string id;
  Type type = Type::kExtension;
  Location location = Location::kInternal;
  int manifest_version = 2;
  // The manifest's top-level keys.
  std::set<std::string> manifest_keys;
  // API permissions, such as "storage".
  std::set<std::string> permissions;

  std::string name;
  std::string version;
  std::string description;
  std::string default_locale;
  std::filesystem::path path;
  base::Value manifest = base::DictionaryValue();
  int creation_flags = 0;
  IncognitoMode incognito = IncognitoMode::kSpanning;

  std::vector<URLPattern> host_permissions;
  std::vector<ContentScript> content_scripts;
  // Patterns of paths, "*" standing for any text.
  std::vector<std::string> web_accessible_resources;
  // A page, or scripts for the page that is made for them; empty for neither.
  std::string background_page;
  std::vector<std::string> background_scripts;
  bool background_persistent = true;

  std::vector<std::string> install_warnings;
  // From "_locales", by lower-case name, with their placeholders filled in; what
  // i18n.getMessage substitutes into.
  std::map<std::string, std::string> messages;
  std::string ui_locale;

  bool has_background_page() const {
    return !background_page.empty() || !background_scripts.empty();
  }
  // "chrome-extension://ID/".
  GURL url() const;
  GURL GetResourceURL(std::string_view relative_path) const;
  // Empty without a background page.
  GURL GetBackgroundURL() const;
  bool IsWebAccessible(std::string_view path) const;
  bool HasHostPermission(const GURL& url) const;
};

}  // namespace extensions
