/*
 * Moves extensions between the registry's sets and tells observers and the request side about it.
 * Shared lives on the base context and does the work, while a system object for each context
 * forwards to it. An extension that is added or enabled first enters the enabled set, then is
 * announced as loaded, and becomes ready only when a posted task has put it in the info map.
 * Unloading goes the other way: out of the sets first, then the notice, then a posted removal from
 * the map.
 */
#include "halvek/browser/extensions/ostrel_extension_system.h"

#include "halvek/browser/extensions/extension_message_service.h"
#include "halvek/browser/extensions/extension_protocols.h"
#include "halvek/browser/extensions/process_manager.h"
#include "halvek/browser/extensions/user_script_master.h"
#include "halvek/browser/halvek_browser_context.h"
#include "platform/base/strings.h"
#include "platform/base/task_runner.h"

namespace extensions {
namespace {

halvek::HalvekBrowserContext& BaseOf(content::BrowserContext& context) {
  auto& base = halvek::HalvekBrowserContext::FromBrowserContext(context).GetOriginalProfile();
  return halvek::HalvekBrowserContext::FromBrowserContext(base);
}

}  // namespace

bool IsExtensionIncognitoEnabled(std::string_view id, content::BrowserContext& context) {
  const auto extension =
      ExtensionRegistry::Get(context).GetExtensionById(id, ExtensionRegistry::kEnabled);
  // An id without an enabled extension gets true; only an extension that is found can be refused.
  if (!extension) return true;
  if (extension->incognito == Extension::IncognitoMode::kNotAllowed) return false;
  // A packaged app is refused unless it is a component: an unpacked one gives false, a component
  // one true.
  return !(extension->type == Extension::Type::kPackagedApp &&
           extension->location != Extension::Location::kComponent);
}

OstrelExtensionSystem& OstrelExtensionSystem::Get(content::BrowserContext& context) {
  if (auto* system = context.GetUserData<OstrelExtensionSystem>()) return *system;
  return context.SetUserData(std::make_unique<OstrelExtensionSystem>(
      halvek::HalvekBrowserContext::FromBrowserContext(context)));
}

OstrelExtensionSystem::OstrelExtensionSystem(halvek::HalvekBrowserContext& context)
    : context_(context), shared_(Shared::Get(context)) {}

void OstrelExtensionSystem::InitForRegularProfile(bool extensions_enabled) {
  // The state is shared with the off-the-record twin, so the first call decides for both. A first
  // call with extensions off also counts, and a later one with them on changes nothing.
  if (shared_.is_initialized() || extension_service()) return;
  shared_.Init(extensions_enabled);
}

ExtensionService* OstrelExtensionSystem::extension_service() {
  return shared_.is_ready() ? &shared_ : nullptr;
}

InfoMap& OstrelExtensionSystem::info_map() { return shared_.info_map(); }

base::OneShotEvent& OstrelExtensionSystem::ready() { return shared_.ready(); }

// Requests are heard on this thread too, but only between tasks: the extension takes part from the
// next one on, and is ready only then.
void OstrelExtensionSystem::RegisterExtensionWithRequestContexts(
    std::shared_ptr<const Extension> extension, std::function<void()> reply) {
  // The answer is taken now and stored with the entry; it is not asked again when the task runs or
  // when requests come in.
  const bool incognito_enabled = IsExtensionIncognitoEnabled(extension->id, context_);
  base::UiThread().PostTask([&map = info_map(), extension = std::move(extension), incognito_enabled,
                             reply = std::move(reply)] {
    map.AddExtension(extension, incognito_enabled);
    reply();
  });
}

void OstrelExtensionSystem::UnregisterExtensionWithRequestContexts(std::string_view id,
                                                                   UnloadedExtensionReason) {
  // The removal is posted like the addition. Done directly, it would run ahead of an addition
  // still waiting, which would then put the extension back. The id is copied because the view may
  // not outlive this call.
  base::UiThread().PostTask([&map = info_map(), id = std::string(id)] { map.RemoveExtension(id); });
}

OstrelExtensionSystem::Shared& OstrelExtensionSystem::Shared::Get(
    content::BrowserContext& context) {
  halvek::HalvekBrowserContext& base = BaseOf(context);
  if (auto* shared = base.GetUserData<Shared>()) return *shared;
  return base.SetUserData(std::make_unique<Shared>(base));
}

OstrelExtensionSystem::Shared::Shared(halvek::HalvekBrowserContext& base_context)
    : context_(base_context),
      registry_(ExtensionRegistry::Get(base_context)),
      prefs_(base_context.user_prefs()) {
  // The results are not needed; the calls stand here so that they are made before any extension
  // can be added through this object.
  ExtensionProtocols::EnsureRegistered();
  ProcessManager::Get(base_context);
  UserScriptMaster::Get(base_context);
  ExtensionMessageService::Get();
}

void OstrelExtensionSystem::Shared::Init(bool extensions_enabled) {
  initialized_ = true;
  if (extensions_enabled) ready_.Signal();
}

// A terminated extension still counts as enabled, so EnableExtension leaves it alone and
// DisableExtension can turn it off.
bool OstrelExtensionSystem::Shared::IsExtensionEnabled(std::string_view id) const {
  return registry_.enabled_extensions().contains(id) ||
         registry_.terminated_extensions().contains(id);
}

std::shared_ptr<const Extension> OstrelExtensionSystem::Shared::GetInstalledExtension(
    std::string_view id) const {
  return registry_.GetExtensionById(id, ExtensionRegistry::kEverything);
}

std::shared_ptr<const Extension> OstrelExtensionSystem::Shared::GetExtensionById(
    std::string_view id, bool include_disabled) const {
  // Terminated and blacklisted extensions are not found here even with `include_disabled`;
  // GetInstalledExtension looks for those too.
  return registry_.GetExtensionById(
      id, ExtensionRegistry::kEnabled | (include_disabled ? ExtensionRegistry::kDisabled : 0));
}

std::shared_ptr<const Extension> OstrelExtensionSystem::Shared::AddExtension(
    std::shared_ptr<const Extension> extension) {
  const std::string id = extension->id;
  // The terminated entry goes first, because GetInstalledExtension searches that set too and would
  // otherwise take it for a version to unload.
  registry_.RemoveTerminated(base::ToLowerAscii(id));
  if (GetInstalledExtension(id)) UnloadExtension(id, UnloadedExtensionReason::kUpdate);

  // The blacklist outranks the disabled setting. Only the enabled branch announces a load, though
  // the extension is returned in all three cases.
  if (prefs_.IsExtensionBlacklisted(id)) {
    registry_.AddBlacklisted(extension);
  } else if (prefs_.IsExtensionDisabled(id)) {
    registry_.AddDisabled(extension);
  } else {
    registry_.AddEnabled(extension);
    NotifyExtensionLoaded(extension);
  }
  return extension;
}

// Whoever hears of the install learns of the version that came before, which is kept, so that an
// extension is installed once and updated only when its version changes: a start of the program
// is neither.
void OstrelExtensionSystem::Shared::NotifyExtensionLoaded(
    std::shared_ptr<const Extension> extension) {
  OstrelExtensionSystem::Get(context_).RegisterExtensionWithRequestContexts(
      extension, lifetime_.Guard([this, extension] {
        registry_.AddReady(extension);
        // The reply runs in a later task, when the extension may already be disabled or unloaded,
        // so observers hear that it is ready only if it is still enabled.
        if (registry_.enabled_extensions().contains(extension->id))
          registry_.TriggerOnReady(*extension);
      }));
  // The registration above is only posted, so observers hear of the load before they hear that the
  // extension is ready.
  registry_.TriggerOnLoaded(*extension);

  const std::optional<std::string> previous = prefs_.GetInstalledVersion(extension->id);
  // With nothing stored, version 1.0 is announced with an empty previous version; 1.1 is later
  // announced with "1.0", and loading 1.1 again ends here. Only equality is tested, so a lower
  // version counts as a change too.
  if (previous == extension->version) return;
  prefs_.SetInstalledVersion(extension->id, extension->version);
  registry_.TriggerOnInstalled(*extension, previous.value_or(""));
}

void OstrelExtensionSystem::Shared::NotifyExtensionUnloaded(
    std::shared_ptr<const Extension> extension, UnloadedExtensionReason reason) {
  // Observers are told at once, while the info map still holds the extension; its removal waits
  // for a later task. Callers have already taken it out of the enabled set.
  registry_.TriggerOnUnloaded(*extension, reason);
  OstrelExtensionSystem::Get(context_).UnregisterExtensionWithRequestContexts(extension->id,
                                                                              reason);
}

// A blacklisted extension stays off, whatever asks.
void OstrelExtensionSystem::Shared::EnableExtension(std::string_view id) {
  if (IsExtensionEnabled(id) || prefs_.IsExtensionBlacklisted(id)) return;
  const std::shared_ptr<const Extension> extension = GetInstalledExtension(id);
  if (!extension || registry_.blacklisted_extensions().contains(id)) return;
  // Without this, the next AddExtension would put the extension among the disabled ones again.
  prefs_.SetExtensionDisabled(id, false);
  // Adding before removing keeps the extension in at least one set throughout.
  registry_.AddEnabled(extension);
  registry_.RemoveDisabled(id);
  NotifyExtensionLoaded(extension);
}

// Only unpacked extensions, and those that the application brings along as its own, give way to
// anything but a reload or a policy. What the user turned off stays off after a restart.
void OstrelExtensionSystem::Shared::DisableExtension(std::string_view id, int disable_reasons) {
  if (!IsExtensionEnabled(id)) return;
  // The reasons are bits: kDisableUserAction alone is 1, and 1 & (4 | 16384) is 0, so an extension
  // from elsewhere stays on. Together with kDisableReload it is 5, and 5 & 4 lets it through.
  if (const auto extension = GetInstalledExtension(id);
      extension && !(disable_reasons & (kDisableReload | kDisableUpdateRequiredByPolicy)) &&
      extension->location != Extension::Location::kUnpacked &&
      extension->location != Extension::Location::kExternalComponent) {
    return;
  }
  const std::shared_ptr<const Extension> extension = registry_.GetExtensionById(
      id, ExtensionRegistry::kEverything & ~ExtensionRegistry::kDisabled);
  if (!extension) return;
  // Only the user's choice is stored; after a reload or policy reason alone, the next AddExtension
  // may enable the extension again.
  if (disable_reasons & kDisableUserAction) prefs_.SetExtensionDisabled(id, true);
  registry_.AddDisabled(extension);
  // The result tells an enabled extension from a terminated one, which just leaves its set,
  // without an unload notice.
  if (registry_.RemoveEnabled(id)) {
    registry_.RemoveReady(id);
    NotifyExtensionUnloaded(extension, UnloadedExtensionReason::kDisable);
  } else {
    registry_.RemoveTerminated(id);
  }
}

void OstrelExtensionSystem::Shared::UnloadExtension(std::string_view id,
                                                    UnloadedExtensionReason reason) {
  // This reference keeps the extension alive for the notice below, after the sets have let go of
  // it.
  const std::shared_ptr<const Extension> extension = registry_.GetExtensionById(
      id, ExtensionRegistry::kEverything & ~ExtensionRegistry::kTerminated);
  if (!extension) {
    // An extension that is unknown, or only terminated, is still taken out of the info map, but no
    // observer is told.
    return OstrelExtensionSystem::Get(context_).UnregisterExtensionWithRequestContexts(id, reason);
  }
  // A disabled extension is not loaded, so there is no unload to announce and only the info map is
  // cleared.
  if (registry_.RemoveDisabled(id)) {
    OstrelExtensionSystem::Get(context_).UnregisterExtensionWithRequestContexts(id, reason);
    return;
  }
  registry_.RemoveBlacklisted(id);
  registry_.RemoveEnabled(id);
  registry_.RemoveReady(id);
  NotifyExtensionUnloaded(extension, reason);
}

}  // namespace extensions
