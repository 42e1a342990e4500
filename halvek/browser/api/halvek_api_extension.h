#pragma once

#include <string>

#include "halvek/browser/extensions/extension_registry.h"
#include "halvek/browser/halvek_browser_context.h"
#include "platform/base/lifetime.h"
#include "vexbind/arguments.h"
#include "vexbind/wrappable.h"

namespace halvek::api {

// Loads, enables and disables the extensions of one session's base context, and says so on
// Node's process object: "EXTENSION_READY_INTERNAL", "extension-unloaded", "extension-load-error".
class Extension : public vexbind::Wrappable<Extension>,
                  public extensions::ExtensionRegistryObserver {
 public:
  static constexpr char kClassName[] = "Extensions";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);

  static vexbind::Handle<Extension> Create(v8::Isolate* isolate, HalvekBrowserContext& context);

  // Each rewrites `url` into an extension's page, or back for display, when the extension that
  // owns it has a handler that says so.
  static bool HandleURLOverride(GURL& url, content::BrowserContext& context);
  static bool HandleURLOverrideReverse(GURL& url, content::BrowserContext& context);

  // Whether `url` is the background page of an enabled extension of the context, once the
  // extension system is ready.
  static bool IsBackgroundPageUrl(const GURL& url, content::BrowserContext& context);
  // The page that shows that background page; null when there is none.
  static content::WebContents* GetBackgroundPageWebContents(content::BrowserContext& context,
                                                            const GURL& url);
  // Whether `page` is the very page that runs an extension's background page.
  static bool IsBackgroundPage(content::WebContents& page);

  explicit Extension(HalvekBrowserContext& base_context);

 private:
  void Load(vexbind::Arguments& args);
  void Enable(const std::string& id);
  void Disable(const std::string& id);
  void SetURLHandler(vexbind::Arguments& args);
  void SetReverseURLHandler(vexbind::Arguments& args);

  void EmitLoadError(const std::string& error);

  // vexbind::WrappableBase:
  void AfterInit() override;
  void WillDestroy() override;

  // extensions::ExtensionRegistryObserver:
  void OnExtensionReady(const extensions::Extension& extension) override;
  void OnExtensionUnloaded(const extensions::Extension& extension,
                           extensions::UnloadedExtensionReason reason) override;

  HalvekBrowserContext& context_;
  bool observing_ = false;
  base::Lifetime lifetime_;
};

}  // namespace halvek::api
