/*
 * Keeps the registry as user data on the original profile: a profile derived from another is first
 * resolved to its original, so both get the same object, built on the original's preferences.
 */
#include "chromium_src/chrome/browser/custom_handlers/protocol_handler_registry_factory.h"

#include "chromium_src/chrome/browser/profiles/profile.h"

ProtocolHandlerRegistry& ProtocolHandlerRegistryFactory::GetForBrowserContext(
    content::BrowserContext& context) {
  Profile& profile = Profile::FromBrowserContext(context);
  if (Profile& original = profile.GetOriginalProfile(); &original != &profile)
    return GetForBrowserContext(original);

  if (auto* registry = profile.GetUserData<ProtocolHandlerRegistry>()) return *registry;
  return profile.SetUserData(std::make_unique<ProtocolHandlerRegistry>(profile.user_prefs()));
}
