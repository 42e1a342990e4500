/*
 * Finds the browser context for a partition name and storage, or makes it on first request. An
 * in-memory context rests on the on-disk one of the same name, which is made first and owns it;
 * on-disk contexts go to the profile manager. A context with a base builds its preferences on the
 * base's, while one without registers the defaults and opens its own file. Construction and
 * destruction follow these dependencies, so their order matters.
 */
#include "halvek/browser/halvek_browser_context.h"

#include "chromium_src/chrome/browser/browser_process_impl.h"
#include "chromium_src/chrome/browser/custom_handlers/protocol_handler_registry.h"
#include "chromium_src/chrome/browser/custom_handlers/protocol_handler_registry_factory.h"
#include "chromium_src/chrome/browser/profiles/profile_manager.h"
#include "chromium_src/chrome/common/pref_names.h"
#include "halvek/browser/extensions/extension_prefs.h"
#include "halvek/browser/extensions/ostrel_extension_system.h"
#include "halvek/browser/extensions/ostrel_extensions_network_delegate.h"
#include "platform/base/files.h"
#include "platform/base/logging.h"
#include "platform/base/prefs/json_pref_store.h"
#include "platform/base/strings.h"
#include "platform/content/content_browser_client.h"

namespace halvek {
namespace {

using Storage = HalvekBrowserContext::Storage;

constexpr std::string_view kPersistPrefix = "persist:";
constexpr std::string_view kDefaultName = "default";

// The empty name stands for the default partition, so "", "default" and "Default" all find the
// same context.
std::string_view CanonicalName(std::string_view name) {
  return base::EqualsIgnoringCase(name, kDefaultName) ? "" : name;
}

// Expects a canonical `name`. In-memory "foo" gets on-disk "foo", made here if need be, so its
// base is never null. An on-disk context has a base when the options name another partition as
// parent: for "" a parent of "DEFAULT" is itself and gives null.
HalvekBrowserContext* BaseContextFor(std::string_view name, Storage storage,
                                     const base::DictionaryValue& options) {
  if (storage == Storage::kInMemory) return &HalvekBrowserContext::From(name, Storage::kOnDisk);
  const auto parent = base::Find<std::string>(options, "parent_partition");
  if (!parent || base::EqualsIgnoringCase(CanonicalName(*parent), name)) return nullptr;
  return &HalvekBrowserContext::From(*parent, Storage::kOnDisk);
}

// Runs for contexts without a base; the others reach these preferences through the base's service.
void RegisterProfilePrefs(base::PrefRegistry& registry) {
  registry.Register(prefs::kAppState, base::DictionaryValue());
  registry.Register(prefs::kContentSettings, base::DictionaryValue());
  registry.Register(prefs::kContentSettingsExceptions, base::DictionaryValue());
  registry.Register(prefs::kDefaultContentSettings, base::DictionaryValue());
  registry.Register(prefs::kSavingBrowserHistoryDisabled, false);
  registry.Register(prefs::kAllowDeletingBrowserHistory, true);
  registry.Register(prefs::kPartitionDefaultZoomLevel, base::DictionaryValue());
  registry.Register(prefs::kPartitionPerHostZoomLevels, base::DictionaryValue());
  registry.Register(prefs::kPrintingEnabled, true);
  registry.Register(prefs::kPrintPreviewDisabled, false);
  registry.Register(prefs::kPluginsAllowOutdated, false);
  registry.Register(prefs::kPluginsAlwaysAuthorize, false);
  registry.Register(extensions::ExtensionPrefs::kSettings, base::DictionaryValue());
  // The locale whose messages extensions show.
  const std::string locale = content::GetBrowserClient().GetApplicationLocale();
  registry.Register("intl.app_locale", locale.empty() ? "en" : locale);
  ProtocolHandlerRegistry::RegisterProfilePrefs(registry);
  registry.Register(prefs::kCredentialsEnableService, true);
  registry.Register(prefs::kCredentialsEnableAutosignin, true);
  registry.Register(prefs::kAutofillEnabled, true);
}

}  // namespace

// "persist:foo" is "foo" on disk and plain "foo" is in memory. Both "" and "persist:" mean the
// default partition on disk, but a bare "default" is its in-memory context. The prefix must match
// in case: "Persist:foo" is an in-memory name as a whole.
HalvekBrowserContext& HalvekBrowserContext::FromPartition(std::string_view partition,
                                                          const base::DictionaryValue& options) {
  if (partition.starts_with(kPersistPrefix))
    return From(partition.substr(kPersistPrefix.size()), Storage::kOnDisk, options);
  return From(partition, partition.empty() ? Storage::kOnDisk : Storage::kInMemory, options);
}

// `options` count when the context is made; one that exists is returned as it is, whatever they
// say.
HalvekBrowserContext& HalvekBrowserContext::From(std::string_view name, Storage storage,
                                                 const base::DictionaryValue& options) {
  name = CanonicalName(name);
  if (auto* existing = Get(name, storage)) return FromBrowserContext(*existing);

  HalvekBrowserContext* const base_context = BaseContextFor(name, storage, options);
  // Whoever heard of a new base context may have asked for this one.
  if (auto* existing = Get(name, storage)) return FromBrowserContext(*existing);

  std::unique_ptr<HalvekBrowserContext> owned(
      new HalvekBrowserContext(std::string(name), storage, options, base_context));
  // Taken before ownership moves away, as `owned` is empty afterwards.
  HalvekBrowserContext& context = *owned;
  if (storage == Storage::kInMemory)
    base_context->off_the_record_context_ = std::move(owned);
  else
    BrowserProcessImpl::Get().profile_manager()->AddProfile(std::move(owned));

  // Comes after the context is stored, so a callback that asks for the same partition finds this
  // one instead of making another.
  CreationCallbacks().Notify(context);
  return context;
}

// The directory comes first because the preference file lies in it; a failure is logged and
// construction goes on. The preferences must exist before the content policy, which takes a
// reference to them. Extensions start for on-disk contexts, once the rest stands.
HalvekBrowserContext::HalvekBrowserContext(std::string name, Storage storage,
                                           const base::DictionaryValue& options,
                                           HalvekBrowserContext* base_context)
    : Profile(std::move(name), storage, options),
      base_context_(base_context),
      overlay_pref_names_{prefs::kAppState, prefs::kContentSettings,
                          prefs::kContentSettingsExceptions, prefs::kDefaultContentSettings,
                          prefs::kPartitionPerHostZoomLevels} {
  if (!base::CreatePrivateDirectory(GetPath())) LOG(ERROR) << "Could not create " << GetPath();
  InitPrefs();
  user_prefs_ = CreateUserPrefs();
  HostContentSettingsMap& content_settings = HostContentSettingsMap::GetForBrowserContext(*this);
  permission_manager_.emplace(content_settings);
  content_policy_ = std::make_shared<ContentSettingsPolicy>(*this, *user_prefs_, content_settings);
  if (!IsOffTheRecord()) extensions::OstrelExtensionSystem::Get(*this).InitForRegularProfile(true);
}

// The in-memory context goes first, since its preferences are built on this one's and it points
// back here. Attached services are cleared in the body, while the members they use, such as
// user_prefs_, still live.
HalvekBrowserContext::~HalvekBrowserContext() {
  off_the_record_context_.reset();
  ShutdownEngineProfile();
  content_policy_.reset();
  // The services attached to the context use its preferences.
  ClearUserData();
}

// Gives a string that FromPartition leads back to this context: "persist:default" for the default
// one on disk, "default" for its in-memory one. An empty string would not do for the latter, as it
// means the one on disk.
std::string HalvekBrowserContext::partition_with_prefix() const {
  const std::string name = partition().empty() ? std::string(kDefaultName) : partition();
  return IsOffTheRecord() ? name : std::string(kPersistPrefix) + name;
}

// Needs base_context_ set. An in-memory context passes on its base's overlay names, one with a
// parent partition an empty set; neither opens a file of its own.
std::unique_ptr<base::PrefService> HalvekBrowserContext::CreateUserPrefs() {
  if (base_context_) {
    return std::make_unique<base::PrefService>(
        base_context_->user_prefs(),
        IsOffTheRecord() ? base_context_->overlay_pref_names_ : base::PrefService::Names());
  }
  RegisterProfilePrefs(pref_registry_);
  return std::make_unique<base::PrefService>(
      pref_registry_, std::make_unique<base::JsonPrefStore>(GetPath() / "UserPrefs"));
}

std::unique_ptr<net::NetworkDelegate> HalvekBrowserContext::CreateNetworkDelegate() {
  return std::make_unique<extensions::OstrelExtensionsNetworkDelegate>(*this);
}

std::unique_ptr<net::URLRequestJobFactory> HalvekBrowserContext::CreateURLRequestJobFactory() {
  auto factory = Profile::CreateURLRequestJobFactory();
  // The interceptors get the factory by reference; returning the pointer moves ownership but
  // leaves the factory at its address.
  job_interceptors_.emplace(ProtocolHandlerRegistryFactory::GetForBrowserContext(*this), *factory);
  return factory;
}

}  // namespace halvek
