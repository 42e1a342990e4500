/*
 * Builds an Extension from a folder in steps that the caller runs in turn. LoadManifest parses the
 * JSON, CreateExtension has ManifestParser copy the declared values into a new object, and
 * ValidateExtension looks for the named files. ReadMessages then fills the message table, and
 * ReadContentScripts loads the script and style sources. ReadMessages has to run before
 * ReadContentScripts, because style sheets are localized from that table as they are loaded. The
 * steps report failure as a text, and an empty text means success.
 */
#include "halvek/browser/extensions/extension_loader.h"

#include <algorithm>
#include <initializer_list>

#include "halvek/browser/extensions/extension_id.h"
#include "platform/base/files.h"
#include "platform/base/strings.h"

namespace extensions {
namespace {

using ContentScript = extensions::ContentScript;
using Location = Extension::Location;

constexpr size_t kMaxManifestSize = 8 << 20;
constexpr size_t kMaxContentScripts = 1000;
// Holds for one list at a time, so each list of a content script may reach it on its own.
constexpr size_t kMaxListLength = 10000;
// All content scripts of an extension together go into every page.
constexpr size_t kMaxContentScriptsSize = 32 << 20;

constexpr char kManifestFile[] = "manifest.json";

// The permissions that an extension may ask for here. Others are warned of, and dropped.
const std::set<std::string, std::less<>>& KnownPermissions() {
  // The set is created on first use and never deleted, so no destructor runs at exit. The
  // transparent comparison allows lookups without building a std::string.
  static const auto& known = *new std::set<std::string, std::less<>>{
      "activeTab",        "alarms",          "background",   "clipboardRead",
      "clipboardWrite",   "contentSettings", "contextMenus", "cookies",
      "downloads",        "geolocation",     "idle",         "management",
      "notifications",    "privacy",         "storage",      "tabs",
      "unlimitedStorage", "webNavigation",   "webRequest",   "webRequestBlocking",
      "webview"};
  return known;
}

// Puts the arguments in the places of the template's "*", in order.
std::string FormatError(std::string_view text, std::initializer_list<std::string> values) {
  // With the values "0" and "js", "content_scripts[*].*" becomes "content_scripts[0].js". A "*"
  // for which no value is left stays as it is, and inserted values are not scanned, so a "*" in a
  // file name does no harm.
  std::string result;
  auto value = values.begin();
  for (const char c : text) {
    if (c == '*' && value != values.end()) {
      result += *value++;
    } else {
      result += c;
    }
  }
  return result;
}

bool IsValidVersion(std::string_view version) {
  const std::vector<std::string> parts = base::Split(version, ".");
  if (parts.empty() || parts.size() > 4) return false;
  return std::ranges::all_of(parts, [](const std::string& part) {
    const auto number = base::ParseInteger<uint32_t>(part);
    // A leading zero is refused unless the number is zero: "1.0" passes and "1.05" does not. The
    // digit check at the end keeps out signs and blanks, whatever the integer parser would accept.
    return number && *number <= 65535 && (part.size() == 1 || part[0] != '0' || *number == 0) &&
           !part.empty() && std::ranges::all_of(part, isdigit);
  });
}

// Reads the manifest into an Extension, and stops at the first fault.
class ManifestParser {
 public:
  // manifest_ refers to the copy inside the extension, so that copy must be in place before
  // parsing and the extension must outlive the parser. Path and location must be set as well,
  // since ParseIdentity reads both.
  ManifestParser(Extension& extension) : extension_(extension), manifest_(extension.manifest) {}

  std::string Parse() {
    // Only the short circuit matters here, not the value of the chain: the first step that returns
    // false has stored its text through Fail, and the later ones do not run. A new step must
    // likewise never return false without an error, or the fault would pass for success.
    ParseIdentity() && ParseType() && ParsePermissions() && ParseBackground() &&
        ParseContentScripts() && ParseWebAccessibleResources() && ParseIncognito();
    return std::move(error_);
  }

 private:
  // The steps below treat null as "not given", so a key that is written out as null counts as
  // missing too.
  const base::Value& At(std::string_view key) const { return base::At(manifest_, key); }

  // Returns false so that a step can record its error and stop in one statement.
  bool Fail(std::string error) {
    error_ = std::move(error);
    return false;
  }

  bool ParseIdentity() {
    const auto name = base::As<std::string>(At("name"));
    if (!name || base::TrimWhitespace(*name).empty())
      return Fail("Required value 'name' is missing or invalid.");
    extension_.name = std::string(base::TrimWhitespace(*name));

    const auto version = base::As<std::string>(At("version"));
    if (!version || !IsValidVersion(*version)) {
      return Fail(
          "Required value 'version' is missing or invalid. It must be between 1-4 dot-separated "
          "integers each between 0 and 65536.");
    }
    extension_.version = *version;

    const base::Value& manifest_version = At("manifest_version");
    // A missing version counts as 1, which the check after the next lets through for component
    // extensions alone.
    const auto number = manifest_version.is_null() ? 1 : base::As<int>(manifest_version);
    if (!number || *number < 1)
      return Fail("Invalid value for 'manifest_version'. Must be an integer greater than zero.");
    if (*number < 2 && extension_.location != Location::kComponent)
      return Fail("The 'manifest_version' key must be present and set to 2 (without quotes).");
    extension_.manifest_version = *number;

    const base::Value& description = At("description");
    if (!description.is_null() && !description.is_string())
      return Fail("Invalid value for 'description'.");
    extension_.description = base::As<std::string>(description).value_or("");

    const base::Value& locale = At("default_locale");
    // An empty name is refused, because ReadMessages takes an empty default_locale to mean that
    // the manifest gave none.
    if (!locale.is_null() && (!locale.is_string() || locale.get<std::string>().empty()))
      return Fail("Invalid value for default locale - locale name must be a string.");
    extension_.default_locale = base::As<std::string>(locale).value_or("");

    const base::Value& key = At("key");
    if (key.is_null()) {
      // Without a key the id follows the folder, so the same extension gets another id when it is
      // moved. With a key it keeps its id wherever it lies.
      extension_.id = GenerateIdForPath(extension_.path);
    } else {
      const auto text = base::As<std::string>(key);
      const auto id = text ? GenerateIdFromKey(*text) : std::nullopt;
      if (!id) return Fail("Invalid value for 'key'.");
      extension_.id = *id;
    }

    // Top-level names only; what is nested below them is not recorded.
    for (const auto& [name, _] : manifest_.items()) extension_.manifest_keys.insert(name);
    return true;
  }

  bool ParseType() {
    const base::Value& app = At("app");
    // The order decides when several keys are present: a theme comes before an app, and an app
    // before a shared module. With none of them the type keeps its initial value.
    if (At("theme").is_object()) {
      extension_.type = Extension::Type::kTheme;
    } else if (app.is_object()) {
      const base::Value& launch = base::At(app, "launch");
      // A background object outranks a web_url, so an app that has both is a packaged one.
      if (base::At(app, "background").is_object())
        extension_.type = Extension::Type::kPackagedApp;
      else if (base::At(launch, "web_url").is_string())
        extension_.type = Extension::Type::kHostedApp;
      else
        extension_.type = Extension::Type::kLegacyPackagedApp;
    } else if (At("export").is_object()) {
      extension_.type = Extension::Type::kSharedModule;
    }
    return true;
  }

  bool ParsePermissions() {
    const base::Value& list = At("permissions");
    // Having no permissions is valid and leaves the lists as they are.
    if (list.is_null()) return true;
    if (!list.is_array() || list.size() > kMaxListLength)
      return Fail("Invalid value for 'permissions'.");
    for (size_t i = 0; i < list.size(); ++i) {
      const auto name = base::As<std::string>(list[i]);
      if (!name)
        return Fail(FormatError("Invalid value for 'permissions[*]'.", {std::to_string(i)}));
      // Known names are tried first, and only the others are read as URL patterns. A string that
      // is neither costs a warning, while an entry that is no string fails the whole manifest.
      if (KnownPermissions().contains(*name)) {
        extension_.permissions.insert(*name);
      } else if (auto pattern = URLPattern::Parse(*name)) {
        extension_.host_permissions.push_back(std::move(*pattern));
      } else {
        extension_.install_warnings.push_back(
            FormatError("Permission '*' is unknown or URL pattern is malformed.", {*name}));
      }
    }
    return true;
  }

  bool ParseBackground() {
    const base::Value& background = At("background");
    if (background.is_null()) return true;
    if (!background.is_object()) return Fail("Invalid value for 'background'.");
    const base::Value& page = base::At(background, "page");
    const base::Value& scripts = base::At(background, "scripts");
    if (!page.is_null() && !scripts.is_null()) {
      return Fail(
          "The background.page and background.scripts properties cannot be used at the same "
          "time.");
    }
    if (!page.is_null()) {
      if (!page.is_string() || page.get<std::string>().empty())
        return Fail("Invalid value for 'background.page'.");
      extension_.background_page = page.get<std::string>();
    }
    if (!scripts.is_null()) {
      if (!scripts.is_array() || scripts.size() > kMaxListLength)
        return Fail("Invalid value for 'background.scripts'.");
      for (size_t i = 0; i < scripts.size(); ++i) {
        const auto script = base::As<std::string>(scripts[i]);
        if (!script) {
          return Fail(
              FormatError("Invalid value for 'background.scripts[*]'.", {std::to_string(i)}));
        }
        extension_.background_scripts.push_back(*script);
      }
    }
    const base::Value& persistent = base::At(background, "persistent");
    if (!persistent.is_null() && !persistent.is_boolean())
      return Fail("Invalid value for 'background.persistent'.");
    // A background that does not say otherwise is persistent.
    extension_.background_persistent = base::As<bool>(persistent).value_or(true);
    return true;
  }

  // Appends the patterns of `list`, and fails as a whole at the first bad one. Unlike ParseStrings
  // it does not accept null, so a caller with an optional key must test for that first, as is done
  // for "exclude_matches".
  bool ParsePatterns(const base::Value& list, std::string_view key, size_t index,
                     std::vector<URLPattern>& patterns) {
    const std::string i = std::to_string(index);
    if (!list.is_array() || list.size() > kMaxListLength) {
      return Fail(FormatError("Invalid value for 'content_scripts[*].*'.", {i, std::string(key)}));
    }
    for (size_t j = 0; j < list.size(); ++j) {
      const auto text = base::As<std::string>(list[j]);
      // `text` is kept apart from `pattern` so that the error can tell a wrong type from a bad
      // pattern, as in "Invalid value for 'content_scripts[0].matches[2]': Invalid pattern."
      auto pattern = text ? URLPattern::Parse(*text) : std::nullopt;
      if (!pattern) {
        return Fail(FormatError("Invalid value for 'content_scripts[*].*[*]': *",
                                {i, std::string(key), std::to_string(j),
                                 text ? "Invalid pattern." : "Must be a string."}));
      }
      patterns.push_back(std::move(*pattern));
    }
    return true;
  }

  bool ParseStrings(const base::Value& list, std::string_view key, size_t index,
                    std::vector<std::string>& strings) {
    const std::string i = std::to_string(index);
    // A missing list is valid and adds nothing, so callers can pass optional keys straight in.
    if (list.is_null()) return true;
    if (!list.is_array() || list.size() > kMaxListLength)
      return Fail(FormatError("Invalid value for 'content_scripts[*].*'.", {i, std::string(key)}));
    for (size_t j = 0; j < list.size(); ++j) {
      const auto text = base::As<std::string>(list[j]);
      if (!text) {
        return Fail(FormatError("Invalid value for 'content_scripts[*].*[*]'.",
                                {i, std::string(key), std::to_string(j)}));
      }
      strings.push_back(*text);
    }
    return true;
  }

  bool ParseContentScript(const base::Value& entry, size_t index) {
    const std::string i = std::to_string(index);
    if (!entry.is_object())
      return Fail(FormatError("Invalid value for 'content_scripts[*]'.", {i}));
    ContentScript script;
    const base::Value& matches = base::At(entry, "matches");
    // Tested here and not left to ParsePatterns, so that a missing key is reported as required.
    if (matches.is_null())
      return Fail(
          FormatError("Required value 'content_scripts[*].matches' is missing or invalid.", {i}));
    if (!ParsePatterns(matches, "matches", index, script.matches)) return false;
    // An empty array gets through ParsePatterns, but a script without any match would apply
    // nowhere.
    if (script.matches.empty()) {
      return Fail(FormatError(
          "Invalid value for 'content_scripts[*].matches'. There must be at least one match "
          "specified.",
          {i}));
    }
    const base::Value& excludes = base::At(entry, "exclude_matches");
    if (!excludes.is_null() &&
        !ParsePatterns(excludes, "exclude_matches", index, script.exclude_matches))
      return false;
    // Evaluation stops at the first list that fails, so the error of that one is kept.
    if (!ParseStrings(base::At(entry, "include_globs"), "include_globs", index,
                      script.include_globs) ||
        !ParseStrings(base::At(entry, "exclude_globs"), "exclude_globs", index,
                      script.exclude_globs) ||
        !ParseStrings(base::At(entry, "js"), "js", index, script.js) ||
        !ParseStrings(base::At(entry, "css"), "css", index, script.css)) {
      return false;
    }
    // Holds for absent lists and for empty ones alike; either kind of file is enough.
    if (script.js.empty() && script.css.empty()) {
      return Fail(
          FormatError("At least one js or css file is required for 'content_scripts[*]'.", {i}));
    }

    const base::Value& run_at = base::At(entry, "run_at");
    const auto when = base::As<std::string>(run_at);
    // An optional without a value equals no text, so a run_at of the wrong type, such as a number,
    // ends in the error branch. A missing value and "document_idle" both leave the field's initial
    // value.
    if (when == "document_start") {
      script.run_at = ContentScript::RunAt::kDocumentStart;
    } else if (when == "document_end") {
      script.run_at = ContentScript::RunAt::kDocumentEnd;
    } else if (!run_at.is_null() && when != "document_idle") {
      return Fail(FormatError("Invalid value for 'content_scripts[*].run_at'.", {i}));
    }
    // Pairs each key with the member it sets, so that both flags share one check. A further
    // boolean of a content script needs just another pair here.
    for (const auto& [key, field] :
         {std::pair{"all_frames", &ContentScript::all_frames},
          std::pair{"match_about_blank", &ContentScript::match_about_blank}}) {
      const base::Value& flag = base::At(entry, key);
      if (!flag.is_null() && !flag.is_boolean())
        return Fail(FormatError("Invalid value for 'content_scripts[*].*'.", {i, key}));
      script.*field = base::As<bool>(flag).value_or(false);
    }
    // Added only once the whole entry has passed, so the list never holds a half-read script.
    extension_.content_scripts.push_back(std::move(script));
    return true;
  }

  bool ParseContentScripts() {
    const base::Value& list = At("content_scripts");
    if (list.is_null()) return true;
    if (!list.is_array() || list.size() > kMaxContentScripts)
      return Fail("Invalid value for 'content_scripts'.");
    for (size_t i = 0; i < list.size(); ++i) {
      // The index goes along for the error texts, and the first bad entry ends the parsing.
      if (!ParseContentScript(list[i], i)) return false;
    }
    return true;
  }

  bool ParseWebAccessibleResources() {
    const base::Value& list = At("web_accessible_resources");
    if (list.is_null()) return true;
    if (!list.is_array() || list.size() > kMaxListLength)
      return Fail("Invalid value for 'web_accessible_resources'.");
    for (size_t i = 0; i < list.size(); ++i) {
      const auto path = base::As<std::string>(list[i]);
      if (!path) {
        return Fail(
            FormatError("Invalid value for 'web_accessible_resources[*]'.", {std::to_string(i)}));
      }
      // Kept as written; whether the path exists is not looked at here.
      extension_.web_accessible_resources.push_back(*path);
    }
    return true;
  }

  bool ParseIncognito() {
    const base::Value& mode = At("incognito");
    if (mode.is_null()) return true;
    const auto text = base::As<std::string>(mode);
    // As with run_at, a value that is no string matches none of the names and is refused.
    // "spanning" is accepted without an assignment, as it stands for the initial mode.
    if (text == "split") {
      extension_.incognito = Extension::IncognitoMode::kSplit;
    } else if (text == "not_allowed") {
      extension_.incognito = Extension::IncognitoMode::kNotAllowed;
    } else if (text != "spanning") {
      return Fail("Invalid value for 'incognito'.");
    }
    return true;
  }

  Extension& extension_;
  const base::Value& manifest_;
  std::string error_;
};

// False for a path that does not resolve inside `folder`, for a missing file and for a directory.
// The error code keeps the file system call from throwing, so a failing lookup also reads as
// false.
bool IsFileInside(const std::filesystem::path& folder, std::string_view relative) {
  const auto path = base::ResolveInside(folder, relative);
  std::error_code error;
  return path && std::filesystem::is_regular_file(*path, error);
}

}  // namespace

ManifestResult LoadManifest(const std::filesystem::path& folder) {
  const base::ReadFileResult read = base::ReadFile(folder / kManifestFile, kMaxManifestSize);
  if (!read.contents) return {.error = "Manifest file is missing or unreadable"};
  base::Value manifest;
  try {
    // Exceptions are on, unlike in ReadCatalog, so that the parser's own description of the fault
    // can go into the error. Comments in the file are ignored.
    manifest = base::Value::parse(*read.contents, nullptr, true, true);
  } catch (const base::Value::exception& error) {
    return {.error = std::string("Manifest is not valid JSON.  ") + error.what()};
  }
  if (!manifest.is_object()) return {.error = "Manifest file is invalid"};
  return {.manifest = std::move(manifest)};
}

ExtensionResult CreateExtension(const std::filesystem::path& folder, Extension::Location location,
                                const base::Value& manifest, int flags) {
  // The manifest comes from the caller and need not have gone through LoadManifest, so its kind is
  // tested again.
  if (!manifest.is_object()) return {.error = "Manifest file is invalid"};
  auto extension = std::make_shared<Extension>();
  std::error_code ignored;
  // An id made from the path hashes its text, so the folder is first made absolute and canonical.
  // Otherwise "./ext" and the full path of the same folder would give two ids. The weak form also
  // works for a path that does not exist.
  extension->path =
      std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ignored), ignored);
  extension->location = location;
  extension->manifest = manifest;
  extension->creation_flags = flags;
  // On an error the half-filled extension is dropped, and the caller gets the text without an
  // object.
  if (std::string error = ManifestParser(*extension).Parse(); !error.empty())
    return {.error = std::move(error)};
  return {.extension = std::move(extension)};
}

// Stops at the first file that fails: the js and then the css of each content script, next the
// background page, and last the background scripts. It looks up the files without opening them, so
// ReadContentScripts may still fail on one that passed here.
std::string ValidateExtension(const Extension& extension) {
  for (const ContentScript& script : extension.content_scripts) {
    for (const std::string& file : script.js) {
      if (!IsFileInside(extension.path, file))
        return FormatError("Could not load javascript '*' for content script.", {file});
    }
    for (const std::string& file : script.css) {
      if (!IsFileInside(extension.path, file))
        return FormatError("Could not load css '*' for content script.", {file});
    }
  }
  if (!extension.background_page.empty() &&
      !IsFileInside(extension.path, extension.background_page))
    return FormatError("Could not load background page '*'.", {extension.background_page});
  for (const std::string& file : extension.background_scripts) {
    if (!IsFileInside(extension.path, file))
      return FormatError("Could not load background script '*'.", {file});
  }
  return {};
}

namespace {

// For one catalog file; ReadMessages may keep the contents of two, the default locale's and the
// chosen one's.
constexpr size_t kMaxMessagesSize = 4 << 20;

// Each "$name$" becomes the content of that placeholder; "$1" and the like stay for getMessage.
std::string FillPlaceholders(std::string message, const base::Value& placeholders) {
  std::string filled;
  for (size_t i = 0; i < message.size(); ++i) {
    // For "Hi $USER$, $1", with "$1" as the content of "user", the result is "Hi $1, $1". The
    // first "$" finds its partner and is replaced, while the last one has no partner and is
    // copied.
    const size_t end = message[i] == '$' ? message.find('$', i + 1) : std::string::npos;
    const std::string name =
        end == std::string::npos ? "" : base::ToLowerAscii(message.substr(i + 1, end - i - 1));
    // Only this one "$" is copied, and the scan goes on right behind it, so that a later "$" can
    // still open a name. In "$5 for $item$" the text "5 for " is no name, yet "$item$" is filled
    // in.
    if (name.empty() || !std::ranges::all_of(name, [](char c) { return isalnum(c) || c == '_'; })) {
      filled += message[i];
      continue;
    }
    const base::Value* content = nullptr;
    for (const auto& [key, value] : placeholders.items()) {
      // Keys are compared without regard to case, and if several fit, the last one counts.
      if (base::ToLowerAscii(key) == name) content = &base::At(value, "content");
    }
    // A placeholder that is not defined, or whose content is no text, disappears from the message.
    filled += content && content->is_string() ? content->get<std::string>() : "";
    // Continues behind the closing "$". What was inserted is not scanned again, which is why a
    // "$1" within a content survives.
    i = end;
  }
  return filled;
}

std::optional<std::map<std::string, std::string>> ReadCatalog(const std::filesystem::path& file) {
  const base::ReadFileResult read = base::ReadFile(file, kMaxMessagesSize);
  if (!read.contents) return std::nullopt;
  // With exceptions off, malformed JSON gives a value that is no object, and the next check treats
  // it like an unreadable file.
  const base::Value catalog = base::Value::parse(*read.contents, nullptr, false, true);
  if (!catalog.is_object()) return std::nullopt;
  std::map<std::string, std::string> messages;
  for (const auto& [name, entry] : catalog.items()) {
    const auto message = base::Find<std::string>(entry, "message");
    // An entry without a text message is skipped and does not spoil the catalog. Names are stored
    // in lower case, as LocalizeText looks them up that way.
    if (message)
      messages[base::ToLowerAscii(name)] =
          FillPlaceholders(*message, base::At(entry, "placeholders"));
  }
  return messages;
}

}  // namespace

// Those that every extension has, with or without locales of its own.
void AddPredefinedMessages(Extension& extension) {
  // These are assignments, so they replace whatever a catalog has put under the same names.
  extension.messages["@@extension_id"] = extension.id;
  extension.messages["@@ui_locale"] = extension.ui_locale;
  extension.messages["@@bidi_dir"] = "ltr";
  extension.messages["@@bidi_reversed_dir"] = "rtl";
  extension.messages["@@bidi_start_edge"] = "left";
  extension.messages["@@bidi_end_edge"] = "right";
}

std::string ReadMessages(Extension& extension, std::string_view locale) {
  // Done before anything can return, so that an extension without locales, or with faulty ones,
  // has these messages too.
  AddPredefinedMessages(extension);
  std::error_code error;
  const std::filesystem::path locales = extension.path / "_locales";
  const bool has_locales = std::filesystem::is_directory(locales, error);
  if (extension.default_locale.empty()) {
    // A _locales folder needs a default_locale and the other way round; having neither is fine and
    // ends here.
    return has_locales ? "Localization used, but default_locale wasn't specified in the manifest."
                       : "";
  }
  if (!has_locales) return "Default locale was specified, but _locales subtree is missing.";

  std::string wanted(locale);
  std::ranges::replace(wanted, '-', '_');
  const std::string language = wanted.substr(0, wanted.find('_'));
  std::vector<std::string> candidates;
  // For "pt-BR" the names are "pt_BR", "pt" and then the default locale. A locale without a
  // region, such as "de", comes up twice, which changes nothing because the search ends at the
  // first catalog that can be read.
  for (const std::string& name : {wanted, language, extension.default_locale}) {
    if (!name.empty() && name.find_first_of("/.") == std::string::npos) candidates.push_back(name);
  }
  // The chosen locale's messages win; the default locale's fill the gaps.
  const auto defaults = ReadCatalog(locales / extension.default_locale / "messages.json");
  // The default catalog is required even when the wanted locale has one of its own, since it is
  // what fills the gaps.
  if (!defaults) {
    return FormatError("Catalog file is missing for locale *.", {extension.default_locale});
  }
  extension.messages.insert(defaults->begin(), defaults->end());
  // Holds until a candidate's catalog is found below.
  extension.ui_locale = extension.default_locale;
  for (const std::string& name : candidates) {
    if (const auto found = ReadCatalog(locales / name / "messages.json")) {
      // Assignment lets these messages replace the default locale's. Only one candidate is merged,
      // so a message that "pt_BR" lacks comes from the default locale and not from "pt".
      for (const auto& [key, message] : *found) extension.messages[key] = message;
      extension.ui_locale = name;
      break;
    }
  }
  // Repeated because ui_locale is final only now, and because a catalog may have replaced a
  // predefined name.
  AddPredefinedMessages(extension);
  return {};
}

std::string LocalizeText(const Extension& extension, std::string_view text) {
  std::string result;
  size_t from = 0;
  for (size_t start; (start = text.find("__MSG_", from)) != std::string_view::npos;) {
    // The marker is six characters long. In "__MSG_title__" the start is 0 and the end 11, so the
    // name is the five characters from 6, and the scan continues at 13.
    const size_t end = text.find("__", start + 6);
    // A marker that is never closed stays in the text, together with all that follows it.
    if (end == std::string_view::npos) break;
    result += text.substr(from, start - from);
    const auto found =
        extension.messages.find(base::ToLowerAscii(text.substr(start + 6, end - start - 6)));
    // The message goes in as it is; markers inside it are not replaced in turn.
    if (found != extension.messages.end()) result += found->second;
    from = end + 2;
  }
  return result += text.substr(from);
}

std::string ReadContentScripts(Extension& extension) {
  size_t total = 0;
  const auto read = [&](const std::string& file, std::vector<std::string>& sources) {
    const auto path = base::ResolveInside(extension.path, file);
    // Each file may use what the earlier ones left of the shared limit, so the order of the files
    // decides which one fails. The subtraction relies on ReadFile never returning more than it was
    // allowed, as it would otherwise wrap around.
    base::ReadFileResult result =
        path ? base::ReadFile(*path, kMaxContentScriptsSize - total) : base::ReadFileResult{};
    if (!result.contents) return false;
    total += result.contents->size();
    sources.push_back(std::move(*result.contents));
    return true;
  };
  for (ContentScript& script : extension.content_scripts) {
    // Emptied first, so that a second call replaces the sources and does not add to them.
    script.js_sources.clear();
    script.css_sources.clear();
    for (const std::string& file : script.js) {
      if (!read(file, script.js_sources))
        return FormatError("Could not load javascript '*' for content script.", {file});
    }
    for (const std::string& file : script.css) {
      if (!read(file, script.css_sources))
        return FormatError("Could not load css '*' for content script.", {file});
      // Only style sheets are localized; scripts stay as they were read. The size was counted
      // before this, so text from messages does not use up the limit.
      script.css_sources.back() = LocalizeText(extension, script.css_sources.back());
    }
  }
  return {};
}

}  // namespace extensions
