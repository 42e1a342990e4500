/*
 * Keeps a windowless background page for each ready extension that declares one, and holds install
 * details until they are asked for. A page is made when the registry reports an extension ready
 * and destroyed when the extension is unloaded. Its Host entry in hosts_ goes only when the page
 * reports its own end, so hosts_ never names a destroyed page. An off-the-record context shares
 * the manager of its original profile.
 */
#include "halvek/browser/extensions/process_manager.h"

#include "halvek/browser/halvek_browser_context.h"
#include "platform/content/cross_origin_reads.h"
#include "platform/content/navigation_controller.h"
#include "platform/content/web_contents.h"
#include "platform/content/web_contents_observer.h"
#include "platform/content/windowless_host.h"

namespace extensions {
namespace {

// Allocated once and never freed, so it stays usable while the process shuts down.
ProcessManager::HostCreatedCallback& HostCreated() {
  static auto& callback = *new ProcessManager::HostCreatedCallback;
  return callback;
}

}  // namespace

// Forgets the page when it goes, whoever ends it.
class ProcessManager::Host : public content::WebContentsObserver {
 public:
  Host(ProcessManager& manager, std::string id, content::WebContents& page)
      : WebContentsObserver(&page), manager_(manager), id_(std::move(id)) {}

  content::WebContents& page() const { return *web_contents(); }

 private:
  void WebContentsDestroyed() override {
    Observe(nullptr);
    // The erase destroys this object, so it must come last and nothing may touch a member after
    // it.
    manager_.hosts_.erase(id_);
  }

  ProcessManager& manager_;
  const std::string id_;
};

void ProcessManager::SetHostCreatedCallback(HostCreatedCallback callback) {
  HostCreated() = std::move(callback);
}

ProcessManager& ProcessManager::Get(content::BrowserContext& context) {
  auto& base = halvek::HalvekBrowserContext::FromBrowserContext(context).GetOriginalProfile();
  if (auto* manager = base.GetUserData<ProcessManager>()) return *manager;
  return base.SetUserData(std::make_unique<ProcessManager>(base));
}

ProcessManager::ProcessManager(content::BrowserContext& base_context) : context_(base_context) {
  ExtensionRegistry::Get(context_).AddObserver(this);
}

// The pages end with the context.
ProcessManager::~ProcessManager() {
  if (auto* registry = context_.GetUserData<ExtensionRegistry>()) registry->RemoveObserver(this);
}

content::WebContents* ProcessManager::GetBackgroundHostForExtension(std::string_view id) const {
  const auto found = hosts_.find(id);
  return found == hosts_.end() ? nullptr : &found->second->page();
}

std::string ProcessManager::GetExtensionIdOfBackgroundHost(const content::WebContents& page) const {
  for (const auto& [id, host] : hosts_) {
    if (&host->page() == &page) return id;
  }
  return {};
}

base::Value ProcessManager::TakeInstallDetails(std::string_view id) {
  const auto found = install_details_.find(id);
  if (found == install_details_.end()) return nullptr;
  // Moved out and erased, so a second call for the same id gives null.
  base::Value details = std::move(found->second);
  install_details_.erase(found);
  return details;
}

void ProcessManager::OnExtensionInstalled(const Extension& extension,
                                          std::string_view previous_version) {
  // Details nobody took are overwritten. An update from "1.2" gives reason "update" and
  // previousVersion "1.2"; an empty previous version gives "install" alone.
  base::Value& details = install_details_[extension.id];
  details = {{"reason", previous_version.empty() ? "install" : "update"}};
  if (!previous_version.empty()) details["previousVersion"] = previous_version;
}

void ProcessManager::AllowHostReads(content::WebContents& page) const {
  // The registry is asked each time the callback runs, so the answer follows the extension being
  // enabled or disabled. The lambda holds the context, not this manager.
  content::AllowCrossOriginReads(
      page, [&context = context_](const GURL& url, const GURL& document) {
        const auto extension = ExtensionRegistry::Get(context).GetEnabledExtensionForURL(document);
        return extension && extension->HasHostPermission(url);
      });
}

void ProcessManager::CreateBackgroundHost(const Extension& extension) {
  if (!extension.has_background_page() || hosts_.contains(extension.id)) return;
  content::WebContents& page = content::WebContents::Create(context_);
  content::HostWithoutWindow(page);
  AllowHostReads(page);
  // Registered before the callback runs, so that the page can be found by its id and its end there
  // removes the entry; the lookup below then gives null and nothing is loaded.
  hosts_[extension.id] = std::make_unique<Host>(*this, extension.id, page);
  if (HostCreated()) HostCreated()(page);
  // Whoever heard of the page may have ended it.
  if (content::WebContents* const host = GetBackgroundHostForExtension(extension.id))
    host->GetController().LoadURLWithParams({.url = extension.GetBackgroundURL()});
}

void ProcessManager::CloseBackgroundHost(std::string_view id) {
  // hosts_ is not touched here: Host erases its entry when the page is destroyed.
  if (content::WebContents* const page = GetBackgroundHostForExtension(id)) page->Destroy();
}

void ProcessManager::OnExtensionReady(const Extension& extension) {
  CreateBackgroundHost(extension);
}

void ProcessManager::OnExtensionUnloaded(const Extension& extension, UnloadedExtensionReason) {
  CloseBackgroundHost(extension.id);
}

}  // namespace extensions
