#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ostrel/browser/api/event_emitter.h"
#include "ostrel/browser/browser_observer.h"
#include "platform/base/callback_list.h"
#include "platform/net/network_change_notifier.h"

namespace ostrel::api {

// `app`: the application's life cycle as events, and control over its process.
class App : public EventEmitter<App>, private BrowserObserver {
 public:
  static constexpr char kClassName[] = "App";
  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);

  static vexbind::Handle<App> Create(v8::Isolate* isolate);

 private:
  // vexbind::WrappableBase:
  void AfterInit() override;
  void WillDestroy() override;

  // BrowserObserver:
  void OnBeforeQuit(bool& prevent_default) override;
  void OnWillQuit(bool& prevent_default) override;
  void OnWindowAllClosed() override;
  void OnQuit() override;
  void OnWillFinishLaunching() override;
  void OnFinishLaunching(const base::DictionaryValue& launch_info) override;
  void OnAccessibilitySupportChanged() override;

  std::filesystem::path GetPath(std::string_view name) const;
  void SetPath(std::string_view name, std::filesystem::path path);
  void SetDesktopName(std::string_view name) {}
  std::string GetLocale() const;
  void SetLocale(std::string locale);
  bool Relaunch(std::optional<vexbind::Dictionary> options);
  bool IsAccessibilitySupportEnabled() const;
  void SendMemoryPressureAlert();
  void DisableHardwareAcceleration();

  std::unique_ptr<net::NetworkChangeNotifier> network_changes_;
  base::Subscription new_profiles_;
};

}  // namespace ostrel::api
