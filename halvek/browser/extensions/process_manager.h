#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "halvek/browser/extensions/extension_registry.h"
#include "platform/base/values.h"

namespace content {
class WebContents;
}

namespace extensions {

// Runs the background pages of a base context's enabled extensions, one page each, in no window.
class ProcessManager : public ExtensionRegistryObserver {
 public:
  static constexpr std::string_view kUserDataKey = "ProcessManager";

  // Hears of each background page before it loads.
  using HostCreatedCallback = std::function<void(content::WebContents& page)>;
  static void SetHostCreatedCallback(HostCreatedCallback callback);

  // The base context's, made on first use.
  static ProcessManager& Get(content::BrowserContext& context);

  explicit ProcessManager(content::BrowserContext& base_context);
  ~ProcessManager();

  content::WebContents* GetBackgroundHostForExtension(std::string_view id) const;

  // Lets the extensions' own documents in `page` read the hosts of their permissions from any
  // origin; no other document of the page gains anything.
  void AllowHostReads(content::WebContents& page) const;

  // What runtime.onInstalled tells the extension's background page, once; null when nothing
  // is to be told: the extension was neither installed nor updated since it was loaded.
  base::Value TakeInstallDetails(std::string_view id);
  // The id of the extension whose background page `page` is; empty for any other page.
  std::string GetExtensionIdOfBackgroundHost(const content::WebContents& page) const;

 private:
  class Host;

  void CreateBackgroundHost(const Extension& extension);
  void CloseBackgroundHost(std::string_view id);

  // ExtensionRegistryObserver:
  void OnExtensionReady(const Extension& extension) override;
  void OnExtensionUnloaded(const Extension& extension, UnloadedExtensionReason reason) override;
  void OnExtensionInstalled(const Extension& extension, std::string_view previous_version) override;

  content::BrowserContext& context_;
  std::map<std::string, std::unique_ptr<Host>, std::less<>> hosts_;
  std::map<std::string, base::Value, std::less<>> install_details_;
};

}  // namespace extensions
