#include "platform/extensions/feature_rule.h"

#include <algorithm>

#include "platform/base/command_line.h"
#include "platform/base/strings.h"
#include "platform/extensions/feature_tables.h"
#include "platform/extensions/url_pattern.h"

namespace extensions {
namespace {

using enum Availability;

constexpr size_t kExtensionIdLength = 32;

template <typename T>
bool Contains(const std::vector<T>& list, const T& item) {
  return std::ranges::find(list, item) != list.end();
}

template <typename T>
bool Admits(const std::vector<T>& condition, const T& item) {
  return condition.empty() || Contains(condition, item);
}

bool IsListed(const std::vector<std::string>& list, const std::string& id) {
  return !list.empty() && id.size() == kExtensionIdLength &&
         (Contains(list, id) || Contains(list, base::ToUpperAscii(base::Sha1Hex(id))));
}

bool IsWhitelistedBySwitch(const base::CommandLine& command_line, const std::string& id) {
  return !id.empty() && command_line.GetSwitchValue("whitelisted-extension-id") == id;
}

bool IsSwitchedOn(const base::CommandLine& command_line, const std::string& name) {
  return command_line.GetSwitchValue(name) == "1" || command_line.HasSwitch("enable-" + name);
}

}  // namespace

Availability FeatureRule::GetAvailability(const FeatureQuestion& question) const {
  for (const auto check : {&FeatureRule::CheckEnvironment, &FeatureRule::CheckExtension,
                           &FeatureRule::CheckContext, &FeatureRule::CheckDependencies}) {
    if (const Availability result = (this->*check)(question); result != kAvailable) return result;
  }
  return !question.extension || IsRequestedBy(*question.extension) ? kAvailable : kNotPresent;
}

Availability FeatureRule::CheckEnvironment(const FeatureQuestion& question) const {
  if (!Admits(conditions_.platforms, question.platform)) return kInvalidPlatform;
  if (conditions_.channel && question.channel > *conditions_.channel) return kUnsupportedChannel;

  const std::string& needed_switch = conditions_.command_line_switch;
  if (!needed_switch.empty() && !IsSwitchedOn(question.command_line, needed_switch))
    return kMissingCommandLineSwitch;

  const bool counts_as_kiosk = question.session_type == SessionType::kAutoLaunchedKiosk &&
                               Contains(conditions_.session_types, SessionType::kKiosk);
  if (!counts_as_kiosk && !Admits(conditions_.session_types, question.session_type))
    return kInvalidSessionType;
  return kAvailable;
}

Availability FeatureRule::CheckExtension(const FeatureQuestion& question) const {
  if (!question.extension) return kAvailable;
  const Extension& extension = *question.extension;

  using Type = Extension::Type;
  const Type type = extension.type == Type::kUserScript ? Type::kExtension : extension.type;
  if (!Admits(conditions_.extension_types, type)) return kInvalidType;
  if (IsListed(conditions_.blacklist, extension.id)) return kFoundInBlacklist;
  if (conditions_.component_auto_grant && extension.location == Extension::Location::kComponent)
    return kAvailable;

  if (!conditions_.whitelist.empty() && !IsListed(conditions_.whitelist, extension.id) &&
      !IsWhitelistedBySwitch(question.command_line, extension.id))
    return kNotFoundInWhitelist;
  if (conditions_.location && extension.location != *conditions_.location) return kInvalidLocation;

  const int version = extension.manifest_version;
  const int minimum = conditions_.min_manifest_version;
  const int maximum = conditions_.max_manifest_version;
  if ((minimum && version < minimum) || (maximum && version > maximum))
    return kInvalidManifestVersion;
  return kAvailable;
}

Availability FeatureRule::CheckContext(const FeatureQuestion& question) const {
  if (conditions_.contexts.empty()) return kAvailable;
  if (!Contains(conditions_.contexts, question.context)) return kInvalidContext;
  if (question.context != ContextType::kWebPage && question.context != ContextType::kWebUI)
    return kAvailable;

  const bool matches = std::ranges::any_of(conditions_.matches, [&](const std::string& text) {
    const std::optional<URLPattern> pattern = URLPattern::Parse(text);
    return pattern && pattern->MatchesURL(question.url);
  });
  return matches ? kAvailable : kInvalidUrl;
}

Availability FeatureRule::CheckDependencies(const FeatureQuestion& question) const {
  for (const std::string_view dependency : conditions_.dependencies) {
    const size_t colon = dependency.find(':');
    const Feature* const feature =
        question.tables.GetFeature(dependency.substr(0, colon), dependency.substr(colon + 1));
    const Availability result = feature ? feature->GetAvailability(question) : kNotPresent;
    if (result != kAvailable) return result;
  }
  return kAvailable;
}

}  // namespace extensions
