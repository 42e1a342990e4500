/*
 * Reads and writes what is stored per extension, as one dictionary under a single preference that
 * maps each extension id to an entry of its own. The getters look up one key of an entry and fall
 * back when it is absent, while the setters all go through Update, which rewrites the whole
 * dictionary.
 */
#include "halvek/browser/extensions/extension_prefs.h"

#include "platform/base/prefs/pref_service.h"

namespace extensions {
namespace {

constexpr char kState[] = "state";
constexpr char kBlacklist[] = "blacklist";
constexpr char kVersion[] = "last_version";

enum State { kDisabled = 0, kEnabled = 1 };

}  // namespace

bool ExtensionPrefs::IsExtensionDisabled(std::string_view id) const {
  const base::Value& entry = base::At(prefs_.GetValue(kSettings), id);
  // An extension with no stored state counts as not disabled, since an empty optional never equals
  // kDisabled; only a stored 0 gives true.
  return base::Find<int>(entry, kState) == kDisabled;
}

bool ExtensionPrefs::IsExtensionBlacklisted(std::string_view id) const {
  const base::Value& entry = base::At(prefs_.GetValue(kSettings), id);
  return base::Find<bool>(entry, kBlacklist).value_or(false);
}

void ExtensionPrefs::SetExtensionDisabled(std::string_view id, bool disabled) {
  Update(id, kState, disabled ? kDisabled : kEnabled);
}

void ExtensionPrefs::SetExtensionBlacklisted(std::string_view id, bool blacklisted) {
  Update(id, kBlacklist, blacklisted);
}

std::optional<std::string> ExtensionPrefs::GetInstalledVersion(std::string_view id) const {
  return base::Find<std::string>(base::At(prefs_.GetValue(kSettings), id), kVersion);
}

void ExtensionPrefs::SetInstalledVersion(std::string_view id, std::string_view version) {
  Update(id, kVersion, version);
}

// Changes one key on a copy and stores the copy, so the entry's other keys and other extensions'
// entries survive. A missing or non-object level is replaced by an empty dictionary first.
void ExtensionPrefs::Update(std::string_view id, std::string_view key, base::Value value) {
  base::Value settings = prefs_.GetValue(kSettings);
  if (!settings.is_object()) settings = base::DictionaryValue();
  base::Value& entry = settings[std::string(id)];
  if (!entry.is_object()) entry = base::DictionaryValue();
  entry[std::string(key)] = std::move(value);
  prefs_.Set(kSettings, std::move(settings));
}

}  // namespace extensions
