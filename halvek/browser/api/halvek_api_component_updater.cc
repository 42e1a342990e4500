#include "halvek/browser/api/halvek_api_component_updater.h"

#include "chromium_src/chrome/browser/browser_process_impl.h"
#include "halvek/browser/component_updater/extension_component_installer.h"
#include "halvek/browser/component_updater/widevine_cdm_component_installer.h"
#include "ostrel/common/native_module.h"
#include "platform/base/strings.h"
#include "vexbind/arguments.h"

namespace halvek::api {
namespace {

using component_updater::ComponentUpdateService;
using component_updater::Event;

ComponentUpdateService& ServiceForComponent(const std::string& id) {
  BrowserProcessImpl& browser = BrowserProcessImpl::Get();
  return id == component_updater::kWidevineCdmComponentId ? browser.component_updater()
                                                          : browser.halvek_component_updater();
}

void Initialize(vexbind::Dictionary& exports) {
  v8::Isolate* const isolate = exports.isolate();
  exports.Set("ComponentUpdater", ComponentUpdater::GetConstructor(isolate))
      .Set("componentUpdater", ComponentUpdater::Create(isolate));
}

const ostrel::NativeModule kModule("ostrel_browser_component_updater", &Initialize);

}  // namespace

void ComponentUpdater::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("registerComponent", &ComponentUpdater::RegisterComponent)
      .SetMethod("registeredComponentIDs", &ComponentUpdater::RegisteredComponentIDs)
      .SetMethod("checkNow", &ComponentUpdater::CheckNow);
}

vexbind::Handle<ComponentUpdater> ComponentUpdater::Create(v8::Isolate* isolate) {
  return Init(isolate, std::make_unique<ComponentUpdater>());
}

ComponentUpdater::~ComponentUpdater() {
  if (observing_ && !BrowserProcessImpl::Get().IsShuttingDown()) {
    BrowserProcessImpl::Get().component_updater().RemoveObserver(this);
    BrowserProcessImpl::Get().halvek_component_updater().RemoveObserver(this);
  }
}

void ComponentUpdater::RegisterComponent(vexbind::Arguments& arguments) {
  BrowserProcessImpl& browser = BrowserProcessImpl::Get();
  if (!observing_) {
    browser.halvek_component_updater().AddObserver(this);
    browser.component_updater().AddObserver(this);
    observing_ = true;
  }
  const auto id = arguments.GetNext<std::string>();
  if (!id) throw vexbind::Error("`componentId` is a required field");
  // Neither callback outlives this object.
  const auto ready = lifetime_.Guard(
      [this, id = *id](const std::filesystem::path& folder) { OnComponentReady(id, folder); });
  const auto registered = lifetime_.Guard([this, id = *id] { OnComponentRegistered(id); });
  if (*id == component_updater::kWidevineCdmComponentId)
    return component_updater::RegisterWidevineCdmComponent(browser.component_updater(), registered,
                                                           ready);

  const auto key = arguments.GetNext<std::string>();
  if (!key) throw vexbind::Error("`publicKeyString` is a required field");
  if (key->empty() || !base::Base64Decode(*key))
    throw vexbind::Error("`publicKeyString` is invalid");
  component_updater::RegisterExtensionComponent(browser.halvek_component_updater(), *key,
                                                registered, ready);
}

void ComponentUpdater::OnComponentRegistered(const std::string& id) {
  Emit("component-registered", id);
}

void ComponentUpdater::OnComponentReady(const std::string& id,
                                        const std::filesystem::path& folder) {
  Emit("component-ready", id, folder.string());
}

std::vector<std::string> ComponentUpdater::RegisteredComponentIDs() const {
  BrowserProcessImpl& browser = BrowserProcessImpl::Get();
  std::vector<std::string> ids = browser.component_updater().GetComponentIDs();
  for (std::string& id : browser.halvek_component_updater().GetComponentIDs())
    ids.push_back(std::move(id));
  return ids;
}

void ComponentUpdater::CheckNow(const std::string& id) {
  ServiceForComponent(id).OnDemandUpdate(id);
}

void ComponentUpdater::OnEvent(Event event, const std::string& id) {
  switch (event) {
    case Event::kCheckingForUpdates:
      return void(Emit("component-checking-for-updates", id));
    case Event::kUpdateFound:
      return void(Emit("component-update-found", id));
    case Event::kWait:
      return void(Emit("component-wait", id));
    case Event::kUpdateReady:
      return void(Emit("component-update-ready", id));
    case Event::kUpdated: {
      const auto details = ServiceForComponent(id).GetComponentDetails(id);
      const auto& version = details ? details->version : std::nullopt;
      return void(Emit("component-update-updated", id, version ? version->ToString() : ""));
    }
    case Event::kNotUpdated:
      return void(Emit("component-not-updated", id));
    case Event::kDownloading:
      return void(Emit("component-update-downloading", id));
  }
}

}  // namespace halvek::api
