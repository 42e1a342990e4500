/*
 * Keeps the extensions of a base browser context in sets keyed by id and passes their lifecycle
 * events to observers. Changing a set and notifying are separate steps: the Add and Remove methods
 * tell no one, and the Trigger methods change no set. Callers therefore combine them, and they
 * also keep an id in at most one of the five main sets.
 */
#include "halvek/browser/extensions/extension_registry.h"

#include "halvek/browser/halvek_browser_context.h"

namespace extensions {
namespace {

// Returns true if the id was already there, in which case the new extension replaces the old one;
// a first insertion returns false.
bool Add(ExtensionSet& set, std::shared_ptr<const Extension> extension) {
  const std::string id = extension->id;
  return !set.insert_or_assign(id, std::move(extension)).second;
}

bool Remove(ExtensionSet& set, std::string_view id) {
  const auto found = set.find(id);
  if (found == set.end()) return false;
  set.erase(found);
  return true;
}

}  // namespace

ExtensionRegistry& ExtensionRegistry::Get(content::BrowserContext& context) {
  // A context and its original profile share one registry, because the user data is kept on the
  // original profile.
  Profile& base = halvek::HalvekBrowserContext::FromBrowserContext(context).GetOriginalProfile();
  if (auto* registry = base.GetUserData<ExtensionRegistry>()) return *registry;
  return base.SetUserData(std::make_unique<ExtensionRegistry>());
}

std::shared_ptr<const Extension> ExtensionRegistry::GetExtensionById(std::string_view id,
                                                                     int include_mask) const {
  // The first match wins. A mask of 3 (kEnabled | kDisabled) searches enabled_ and then disabled_,
  // and skips the rest. ready_ has no flag, so it is not searched even with kEverything.
  for (const auto& [flag, set] :
       {std::pair{kEnabled, &enabled_}, std::pair{kDisabled, &disabled_},
        std::pair{kTerminated, &terminated_}, std::pair{kBlacklisted, &blacklisted_},
        std::pair{kBlocked, &blocked_}}) {
    if (!(include_mask & flag)) continue;
    if (const auto found = set->find(id); found != set->end()) return found->second;
  }
  return nullptr;
}

std::shared_ptr<const Extension> ExtensionRegistry::GetEnabledExtensionForURL(
    const GURL& url) const {
  if (!url.SchemeIs(kExtensionScheme)) return nullptr;
  // The URL's host is the extension id; an extension found only in another set gives null.
  return GetExtensionById(url.host(), kEnabled);
}

// Adding to one set does not remove the id from another, so moving an extension from disabled to
// enabled also takes a RemoveDisabled.
bool ExtensionRegistry::AddEnabled(std::shared_ptr<const Extension> e) { return Add(enabled_, e); }
bool ExtensionRegistry::RemoveEnabled(std::string_view id) { return Remove(enabled_, id); }
bool ExtensionRegistry::AddDisabled(std::shared_ptr<const Extension> e) {
  return Add(disabled_, e);
}
bool ExtensionRegistry::RemoveDisabled(std::string_view id) { return Remove(disabled_, id); }
bool ExtensionRegistry::AddTerminated(std::shared_ptr<const Extension> e) {
  return Add(terminated_, e);
}
bool ExtensionRegistry::RemoveTerminated(std::string_view id) { return Remove(terminated_, id); }
bool ExtensionRegistry::AddBlacklisted(std::shared_ptr<const Extension> e) {
  return Add(blacklisted_, e);
}
bool ExtensionRegistry::RemoveBlacklisted(std::string_view id) { return Remove(blacklisted_, id); }
// Readiness is tracked beside the five sets, so an id can be in enabled_ and ready_ at once, and
// leaving one does not clear the other.
bool ExtensionRegistry::AddReady(std::shared_ptr<const Extension> e) { return Add(ready_, e); }
bool ExtensionRegistry::RemoveReady(std::string_view id) { return Remove(ready_, id); }

void ExtensionRegistry::TriggerOnLoaded(const Extension& extension) {
  observers_.Notify(&ExtensionRegistryObserver::OnExtensionLoaded, extension);
}

void ExtensionRegistry::TriggerOnReady(const Extension& extension) {
  observers_.Notify(&ExtensionRegistryObserver::OnExtensionReady, extension);
}

// The extension is passed by reference, so a caller that has already removed it from its set must
// still hold a shared_ptr to it during this call.
void ExtensionRegistry::TriggerOnUnloaded(const Extension& extension,
                                          UnloadedExtensionReason reason) {
  observers_.Notify(&ExtensionRegistryObserver::OnExtensionUnloaded, extension, reason);
}

void ExtensionRegistry::TriggerOnInstalled(const Extension& extension,
                                           std::string_view previous_version) {
  observers_.Notify(&ExtensionRegistryObserver::OnExtensionInstalled, extension, previous_version);
}

}  // namespace extensions
