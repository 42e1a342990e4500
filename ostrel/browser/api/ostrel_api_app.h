#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "halvek/common/worker_owner.h"
#include "ostrel/browser/api/event_emitter.h"
#include "ostrel/browser/browser_observer.h"
#include "platform/base/callback_list.h"
#include "platform/content/certificate_delegate.h"
#include "platform/net/network_change_notifier.h"
#include "platform/os/process_singleton.h"

namespace ostrel::api {

// `app`: the application's life cycle as events, and control over its process.
class App : public EventEmitter<App>,
            public content::CertificateDelegate,
            private BrowserObserver,
            private halvek::WorkerOwner {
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

  // In ostrel_api_app_questions.cc.
  void OnLogin(const std::shared_ptr<LoginHandler>& handler,
               const base::DictionaryValue& request_details) override;
  void AllowCertificateError(content::WebContents* page, const content::CertificateError& error,
                             ErrorCallback done) override;
  void SelectClientCertificate(content::WebContents* page, const std::string& server,
                               const std::vector<net::X509Certificate>& candidates,
                               SelectionCallback done) override;

  // halvek::WorkerOwner:
  void OnWorkerStart(int id) override;
  void OnWorkerMessage(int id, const std::string& message) override;
  void OnWorkerError(int id, const std::string& message,
                     const std::optional<std::string>& stack) override;
  void OnWorkerStop(int id) override;

  std::filesystem::path GetPath(std::string_view name) const;
  void SetPath(std::string_view name, std::filesystem::path path);
  void SetDesktopName(std::string_view name) {}
  std::string GetLocale() const;
  void SetLocale(std::string locale);
  bool Relaunch(std::optional<vexbind::Dictionary> options);
  bool IsAccessibilitySupportEnabled() const;
  void SendMemoryPressureAlert();
  void DisableHardwareAcceleration();

  // In ostrel_api_app_shell.cc.
  static void BuildShellPrototype(vexbind::ObjectTemplateBuilder& prototype);
  using SingleInstanceCallback =
      std::function<void(std::vector<std::string> argv, std::filesystem::path working_folder)>;
  bool MakeSingleInstance(SingleInstanceCallback callback);
  void ReleaseSingleInstance();
  // Tells the running instance's script of a later one. False while this one is ending.
  static bool NotificationCallbackWrapper(const SingleInstanceCallback& callback,
                                          const std::vector<std::string>& argv,
                                          const std::filesystem::path& working_folder);

  int StartWorker(std::optional<std::string> module_name, std::optional<std::string> thread_name);
  void StopWorker(std::optional<int> id);
  void PostMessage(int id, v8::Local<v8::Value> message);

  std::unique_ptr<os::ProcessSingleton> process_singleton_;
  std::unique_ptr<net::NetworkChangeNotifier> network_changes_;
  base::Subscription new_profiles_;
  base::Lifetime lifetime_;
};

}  // namespace ostrel::api
