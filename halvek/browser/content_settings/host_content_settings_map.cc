/*
 * Keeps rules and per-type defaults in two preferences and answers lookups from a parsed snapshot
 * of them. The setters do not touch the snapshot: they write a preference, whose observer runs
 * Load and then tells the listeners. Readers share ownership of the snapshot, so a lookup on
 * another thread is undisturbed when Load replaces it. A lookup takes the first matching rule,
 * which is the right one only because the rules are kept most specific first, then the stored
 * default, then the type's own.
 */
#include "halvek/browser/content_settings/host_content_settings_map.h"

#include <algorithm>

#include "chromium_src/chrome/browser/profiles/profile.h"
#include "chromium_src/chrome/common/pref_names.h"
#include "platform/content/content_settings_pattern.h"

namespace halvek {
namespace {

// Each pair of patterns has one key, so setting the same pair again changes its entry instead of
// adding a second. Resource identifiers are kept inside the entry.
std::string KeyOf(const HostContentSettingsMap::Rule& rule) {
  return rule.primary_pattern + kPatternSeparator + rule.secondary_pattern;
}

bool Matches(const std::string& pattern, const GURL& url) {
  // A rule for every secondary URL applies also where there is none.
  return content::MatchesContentSettingsPattern(pattern, url) || (pattern == "*" && url.is_empty());
}

}  // namespace

// The profile owns the map, so the reference must not outlive the profile.
HostContentSettingsMap& HostContentSettingsMap::GetForBrowserContext(
    content::BrowserContext& context) {
  Profile& profile = Profile::FromBrowserContext(context);
  if (auto* map = profile.GetUserData<HostContentSettingsMap>()) return *map;
  return profile.SetUserData(std::make_unique<HostContentSettingsMap>(profile.user_prefs()));
}

HostContentSettingsMap::HostContentSettingsMap(base::PrefService& prefs) : prefs_(prefs) {
  // Must come before anything can read: the lookups use state_ without testing it for null.
  Load();
  for (const char* path : {prefs::kContentSettingsExceptions, prefs::kDefaultContentSettings}) {
    // Loading comes before notifying, so a listener that asks the map at once gets the new answer.
    pref_subscriptions_.push_back(prefs_.Observe(path, [this] {
      Load();
      changes_.Notify();
    }));
  }
}

bool HostContentSettingsMap::SetContentSetting(std::string_view primary_pattern,
                                               std::string_view secondary_pattern,
                                               ContentSettingsType type,
                                               std::string resource_identifier,
                                               ContentSetting setting) {
  if (!content::IsValidContentSettingsPattern(primary_pattern) ||
      !content::IsValidContentSettingsPattern(secondary_pattern))
    return false;
  Store(type, {.primary_pattern = std::string(primary_pattern),
               .secondary_pattern = std::string(secondary_pattern),
               .resource_identifier = std::move(resource_identifier),
               .setting = setting});
  return true;
}

// The preference nests type name, pattern key and entry; an entry can hold a plain setting and
// per-resource ones side by side. The change is made on a copy and written back once, so observers
// never see half of it. A level that is not an object is replaced by an empty one.
void HostContentSettingsMap::Store(ContentSettingsType type, const Rule& rule) {
  base::Value exceptions = prefs_.GetValue(prefs::kContentSettingsExceptions);
  if (!exceptions.is_object()) exceptions = base::DictionaryValue();
  base::Value& of_type = exceptions[std::string(ContentSettingsTypeName(type))];
  if (!of_type.is_object()) of_type = base::DictionaryValue();

  const std::string key = KeyOf(rule);
  base::Value& entry = of_type[key];
  if (!entry.is_object()) entry = base::DictionaryValue();
  // The enum's number is what is stored, so kBlock goes in as 2. Renumbering the enum would change
  // the meaning of rules already on disk.
  const int number = static_cast<int>(rule.setting);
  if (rule.resource_identifier.empty()) {
    if (rule.setting == ContentSetting::kDefault)
      entry.erase(kContentSettingKey);
    else
      entry[kContentSettingKey] = number;
  } else {
    // The lookup creates this object even when the call only removes a setting, which is why it is
    // dropped again below if empty.
    base::Value& per_resource = entry[kPerResourceKey];
    if (!per_resource.is_object()) per_resource = base::DictionaryValue();
    if (rule.setting == ContentSetting::kDefault)
      per_resource.erase(rule.resource_identifier);
    else
      per_resource[rule.resource_identifier] = number;
    if (per_resource.empty()) entry.erase(kPerResourceKey);
  }
  // `entry` refers into of_type, so it must not be used after this erase.
  if (entry.empty()) of_type.erase(key);
  prefs_.Set(prefs::kContentSettingsExceptions, std::move(exceptions));
}

// Removes the type's rules only; a default set by SetDefaultContentSetting stays.
void HostContentSettingsMap::ClearSettingsForOneType(ContentSettingsType type) {
  base::Value exceptions = prefs_.GetValue(prefs::kContentSettingsExceptions);
  // Nothing is written when the type has no rules, which spares the listeners a needless reload.
  if (!exceptions.is_object() || !exceptions.contains(ContentSettingsTypeName(type))) return;
  exceptions.erase(std::string(ContentSettingsTypeName(type)));
  prefs_.Set(prefs::kContentSettingsExceptions, std::move(exceptions));
}

void HostContentSettingsMap::SetDefaultContentSetting(ContentSettingsType type,
                                                      ContentSetting setting) {
  base::Value defaults = prefs_.GetValue(prefs::kDefaultContentSettings);
  if (!defaults.is_object()) defaults = base::DictionaryValue();
  const std::string name(ContentSettingsTypeName(type));
  // Erased instead of stored as 0, so that HasSettings stops counting the type and lookups fall
  // through to GetOwnDefault.
  if (setting == ContentSetting::kDefault)
    defaults.erase(name);
  else
    defaults[name] = static_cast<int>(setting);
  prefs_.Set(prefs::kDefaultContentSettings, std::move(defaults));
}

ContentSetting HostContentSettingsMap::GetContentSetting(
    const GURL& primary_url, const GURL& secondary_url, ContentSettingsType type,
    std::string_view resource_identifier) const {
  // One snapshot serves the whole lookup, so rules and default come from the same load.
  const std::shared_ptr<const State> state = this->state();
  if (const auto rules = state->rules.find(type); rules != state->rules.end()) {
    for (const Rule& rule : rules->second) {
      // The identifier must be equal: a rule stored without one does not answer a lookup that
      // names a resource, nor the other way round.
      if (rule.resource_identifier == resource_identifier &&
          Matches(rule.primary_pattern, primary_url) &&
          Matches(rule.secondary_pattern, secondary_url))
        return rule.setting;
    }
  }
  // With nothing stored, kGeolocation gives kAsk and kMixedScript gives kBlock, for example.
  const auto its_default = state->defaults.find(type);
  return its_default != state->defaults.end() ? its_default->second : GetOwnDefault(type);
}

// Asks only whether something is stored, not what: a stored default equal to the type's own still
// counts.
bool HostContentSettingsMap::HasSettings(ContentSettingsType type) const {
  const std::shared_ptr<const State> state = this->state();
  return state->rules.contains(type) || state->defaults.contains(type);
}

base::Subscription HostContentSettingsMap::OnChange(base::Task on_change) {
  return changes_.Add(std::move(on_change));
}

void HostContentSettingsMap::Load() {
  // Both preferences are read afresh whichever one changed, and parsed before the lock is taken,
  // so readers wait only for the pointer swap.
  auto state = std::make_shared<State>(State{
      .rules = ReadContentSettingsRules(prefs_.GetValue(prefs::kContentSettingsExceptions)),
      .defaults = ReadDefaultContentSettings(prefs_.GetValue(prefs::kDefaultContentSettings))});
  const std::lock_guard lock(mutex_);
  state_ = std::move(state);
}

std::shared_ptr<const HostContentSettingsMap::State> HostContentSettingsMap::state() const {
  const std::lock_guard lock(mutex_);
  return state_;
}

ContentSetting GetOwnDefault(ContentSettingsType type) {
  // A type not listed here is allowed, so a new one that should ask or block needs its own case.
  // The policy's interests() relies on cookies, images and scripts being allowed.
  switch (type) {
    case ContentSettingsType::kGeolocation:
    case ContentSettingsType::kNotifications:
    case ContentSettingsType::kMediaStreamMic:
    case ContentSettingsType::kMediaStreamCamera:
    case ContentSettingsType::kProtocolHandlers:
    case ContentSettingsType::kAutomaticDownloads:
    case ContentSettingsType::kPpapiBroker:
    case ContentSettingsType::kMidiSysex:
    case ContentSettingsType::kProtectedMediaIdentifier:
      return ContentSetting::kAsk;
    case ContentSettingsType::kMixedScript:
    case ContentSettingsType::kAutoSelectCertificate:
      return ContentSetting::kBlock;
    default:
      // Pop-ups are allowed unless a rule says otherwise: applications have always opened them.
      return ContentSetting::kAllow;
  }
}

}  // namespace halvek
