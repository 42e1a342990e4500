#include "halvek/browser/api/halvek_api_extension.h"

#include <map>
#include <variant>

#include "halvek/browser/extensions/extension_loader.h"
#include "halvek/browser/extensions/ostrel_extension_system.h"
#include "halvek/browser/extensions/process_manager.h"
#include "ostrel/browser/api/ostrel_api_web_contents.h"
#include "ostrel/common/node_bindings.h"
#include "ostrel/common/vexbind_converters/value_converter.h"
#include "platform/base/task_runner.h"
#include "platform/content/browser_url_handler.h"
#include "vexbind/callback.h"

namespace halvek::api {
namespace {

using Location = extensions::Extension::Location;
// Returns the new URL, or nothing to leave it.
using URLHandler = std::function<std::string(std::string)>;

// By extension id, for every session.
auto& g_url_handlers = *new std::map<std::string, URLHandler, std::less<>>;
auto& g_reverse_url_handlers = *new std::map<std::string, URLHandler, std::less<>>;

Location ManifestLocationFromString(std::string_view name) {
  static const auto& locations = *new std::map<std::string_view, Location>{
      {"internal", Location::kInternal},
      {"external_pref", Location::kExternalPref},
      {"external_registry", Location::kExternalRegistry},
      {"unpacked", Location::kUnpacked},
      {"component", Location::kComponent},
      {"external_pref_download", Location::kExternalPrefDownload},
      {"external_policy_download", Location::kExternalPolicyDownload},
      {"command_line", Location::kCommandLine},
      {"external_policy", Location::kExternalPolicy},
      {"external_component", Location::kExternalComponent},
  };
  const auto found = locations.find(name);
  return found == locations.end() ? Location::kInvalid : found->second;
}

using LoadResult = std::variant<std::shared_ptr<const extensions::Extension>, std::string>;

LoadResult LoadOnFILEThread(const std::filesystem::path& path, base::Value manifest,
                            Location location, int flags, const std::string& locale) {
  if (manifest.empty()) {
    extensions::ManifestResult read = extensions::LoadManifest(path);
    if (!read.manifest) return std::move(read.error);
    manifest = std::move(*read.manifest);
  }
  extensions::ExtensionResult created =
      extensions::CreateExtension(path, location, manifest, flags);
  if (!created.extension) return std::move(created.error);
  if (std::string error = extensions::ValidateExtension(*created.extension); !error.empty())
    return error;
  if (std::string error = extensions::ReadMessages(*created.extension, locale); !error.empty())
    return error;
  if (std::string error = extensions::ReadContentScripts(*created.extension); !error.empty())
    return error;
  return std::shared_ptr<const extensions::Extension>(std::move(created.extension));
}

// The handler of the enabled extension that owns `url`.
const URLHandler* FindHandler(const std::map<std::string, URLHandler, std::less<>>& handlers,
                              const GURL& url, content::BrowserContext& context) {
  const auto extension = extensions::ExtensionRegistry::Get(context).GetEnabledExtensionForURL(url);
  if (!extension) return nullptr;
  const auto found = handlers.find(extension->id);
  return found == handlers.end() ? nullptr : &found->second;
}

bool RunURLHandler(const std::map<std::string, URLHandler, std::less<>>& handlers, GURL& url,
                   content::BrowserContext& context) {
  const URLHandler* const handler = FindHandler(handlers, url, context);
  if (!handler) return false;
  // The handler may replace itself, and what it throws stays with it.
  const URLHandler kept = *handler;
  std::optional<GURL> result;
  {
    const vexbind::PerIsolateData::NativeCall call(
        vexbind::PerIsolateData::NativeCall::Exceptions::kDrop);
    result.emplace(kept(url.spec()));
  }
  if (!result->is_valid() || result->is_empty()) return false;
  url = *result;
  return true;
}

void SetHandler(std::map<std::string, URLHandler, std::less<>>& handlers,
                vexbind::Arguments& args) {
  const auto id = args.GetNext<std::string>();
  if (!id) throw vexbind::TypeError("`extension_id` must be a string");
  auto handler = args.GetNext<URLHandler>();
  if (!handler) throw vexbind::TypeError("`callback` must be a function");
  handlers.insert_or_assign(*id, std::move(*handler));
}

}  // namespace

void Extension::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("load", &Extension::Load)
      .SetMethod("enable", &Extension::Enable)
      .SetMethod("disable", &Extension::Disable)
      .SetMethod("setURLHandler", &Extension::SetURLHandler)
      .SetMethod("setReverseURLHandler", &Extension::SetReverseURLHandler);
}

vexbind::Handle<Extension> Extension::Create(v8::Isolate* isolate, HalvekBrowserContext& context) {
  static const bool hooked = [] {
    content::BrowserURLHandler::Get().AddHandlerPair(&Extension::HandleURLOverride,
                                                     &Extension::HandleURLOverrideReverse);
    return true;
  }();
  (void)hooked;
  // Background pages are scripts' pages from the start.
  extensions::ProcessManager::SetHostCreatedCallback([isolate](content::WebContents& page) {
    const v8::HandleScope handles(isolate);
    ostrel::api::WebContents::CreateFrom(isolate, &page,
                                         ostrel::api::WebContents::Type::kBackgroundPage);
  });
  auto& base = HalvekBrowserContext::FromBrowserContext(context.GetOriginalProfile());
  return Init(isolate, std::make_unique<Extension>(base));
}

Extension::Extension(HalvekBrowserContext& base_context) : context_(base_context) {}

void Extension::AfterInit() {
  extensions::ExtensionRegistry::Get(context_).AddObserver(this);
  observing_ = true;
}

void Extension::WillDestroy() {
  if (std::exchange(observing_, false))
    extensions::ExtensionRegistry::Get(context_).RemoveObserver(this);
  lifetime_.Invalidate();
}

// Nothing is thrown: every fault is reported by the event.
void Extension::Load(vexbind::Arguments& args) {
  v8::Isolate* const isolate = args.isolate();
  const auto next = [&] {
    return args.GetNext<v8::Local<v8::Value>>().value_or(v8::Local<v8::Value>());
  };
  const v8::Local<v8::Value> path_value = next(), manifest_value = next(), location_value = next(),
                             flags_value = next();

  std::filesystem::path path;
  if (!path_value.IsEmpty())
    path = vexbind::ConvertFromV8<std::filesystem::path>(isolate, path_value).value_or(path);
  base::Value manifest = base::DictionaryValue();
  if (!manifest_value.IsEmpty()) {
    if (auto given = vexbind::ConvertFromV8<base::Value>(isolate, manifest_value);
        given && given->is_object()) {
      manifest = std::move(*given);
    }
  }
  Location location = Location::kUnpacked;
  if (!location_value.IsEmpty() && location_value->IsString())
    location =
        ManifestLocationFromString(*vexbind::ConvertFromV8<std::string>(isolate, location_value));
  int flags = 0;
  if (!flags_value.IsEmpty() && flags_value->IsInt32())
    flags = flags_value.As<v8::Int32>()->Value();

  base::PostTaskAndReply(
      base::FileThread(),
      [path, manifest = std::move(manifest), location, flags,
       locale = context_.user_prefs().Get<std::string>("intl.app_locale")]() mutable {
        return LoadOnFILEThread(path, std::move(manifest), location, flags, locale);
      },
      lifetime_.Guard([this](LoadResult result) {
        if (auto* error = std::get_if<std::string>(&result)) return EmitLoadError(*error);
        // Once the system is ready. An id that it knows already is left as it is, silently.
        auto extension = std::get<0>(std::move(result));
        extensions::OstrelExtensionSystem::Get(context_).ready().Post(
            lifetime_.Guard([this, extension] {
              extensions::ExtensionService* const service =
                  extensions::OstrelExtensionSystem::Get(context_).extension_service();
              if (service && !service->GetInstalledExtension(extension->id))
                service->AddExtension(extension);
            }));
      }));
}

void Extension::Enable(const std::string& id) {
  extensions::ExtensionService* const service =
      extensions::OstrelExtensionSystem::Get(context_).extension_service();
  if (service && service->GetInstalledExtension(id)) service->EnableExtension(id);
}

void Extension::Disable(const std::string& id) {
  extensions::ExtensionService* const service =
      extensions::OstrelExtensionSystem::Get(context_).extension_service();
  if (service && service->GetInstalledExtension(id))
    service->DisableExtension(id, extensions::kDisableUserAction);
}

void Extension::SetURLHandler(vexbind::Arguments& args) { SetHandler(g_url_handlers, args); }

void Extension::SetReverseURLHandler(vexbind::Arguments& args) {
  SetHandler(g_reverse_url_handlers, args);
}

bool Extension::HandleURLOverride(GURL& url, content::BrowserContext& context) {
  return RunURLHandler(g_url_handlers, url, context);
}

bool Extension::HandleURLOverrideReverse(GURL& url, content::BrowserContext& context) {
  return RunURLHandler(g_reverse_url_handlers, url, context);
}

bool Extension::IsBackgroundPageUrl(const GURL& url, content::BrowserContext& context) {
  if (!url.is_valid() || !url.SchemeIs(extensions::kExtensionScheme)) return false;
  if (!extensions::OstrelExtensionSystem::Get(context).ready().is_signaled()) return false;
  const auto extension = extensions::ExtensionRegistry::Get(context).GetEnabledExtensionForURL(url);
  return extension && url == extension->GetBackgroundURL();
}

content::WebContents* Extension::GetBackgroundPageWebContents(content::BrowserContext& context,
                                                              const GURL& url) {
  if (!IsBackgroundPageUrl(url, context)) return nullptr;
  return extensions::ProcessManager::Get(context).GetBackgroundHostForExtension(url.host());
}

bool Extension::IsBackgroundPage(content::WebContents& page) {
  content::BrowserContext& context = page.GetBrowserContext();
  const GURL url = page.GetURL();
  return IsBackgroundPageUrl(url, context) && GetBackgroundPageWebContents(context, url) == &page;
}

void Extension::EmitLoadError(const std::string& error) {
  const v8::HandleScope handles(isolate());
  const v8::Local<v8::Object> process = ostrel::NodeBindings::GetProcess(isolate());
  if (!process.IsEmpty()) vexbind::EmitEvent(isolate(), process, "extension-load-error", error);
}

void Extension::OnExtensionReady(const extensions::Extension& extension) {
  const v8::HandleScope handles(isolate());
  const v8::Local<v8::Object> process = ostrel::NodeBindings::GetProcess(isolate());
  if (process.IsEmpty()) return;
  vexbind::Dictionary info = vexbind::Dictionary::CreateEmpty(isolate());
  info.Set("name", extension.name)
      .Set("id", extension.id)
      .Set("url", extension.url().spec())
      .Set("base_path", extension.path.string())
      .Set("version", extension.version)
      .Set("description", extension.description)
      .Set("manifest", extension.manifest);
  vexbind::EmitEvent(isolate(), process, "EXTENSION_READY_INTERNAL", info);
}

void Extension::OnExtensionUnloaded(const extensions::Extension& extension,
                                    extensions::UnloadedExtensionReason) {
  const v8::HandleScope handles(isolate());
  const v8::Local<v8::Object> process = ostrel::NodeBindings::GetProcess(isolate());
  if (!process.IsEmpty())
    vexbind::EmitEvent(isolate(), process, "extension-unloaded", extension.id);
}

}  // namespace halvek::api
