#pragma once

#include <memory>
#include <string>

#include "platform/base/prefs/pref_service.h"

class ProfileManager;
class TabManager;

namespace ostrel::api {
class App;
}

namespace component_updater {
class ComponentUpdateService;
}

// The services of the browser process that belong to no one profile.
class BrowserProcessImpl {
 public:
  BrowserProcessImpl();
  ~BrowserProcessImpl();

  static BrowserProcessImpl& Get();

  // Made on first use; null once shutdown has begun.
  ProfileManager* profile_manager();

  // Made on first use.
  TabManager& GetTabManager();

  // The preferences in the file "Local State", read on first use.
  base::PrefService& local_state();

  // Empty until it is set.
  const std::string& GetApplicationLocale() const { return locale_; }
  void SetApplicationLocale(std::string locale);

  // Null while scripts have no `app`.
  ostrel::api::App* app() const { return app_; }
  void set_app(ostrel::api::App* app) { app_ = app; }

  // The update service of components that the application names by their key, and the one of
  // the engine's own components. Made on first use.
  ::component_updater::ComponentUpdateService& halvek_component_updater();
  ::component_updater::ComponentUpdateService& component_updater();

  // Destroys the profiles.
  void BeginShutdown();
  bool IsShuttingDown() const { return shutting_down_; }

 private:
  bool shutting_down_ = false;
  std::string locale_;
  base::PrefRegistry local_state_registry_;
  std::unique_ptr<base::PrefService> local_state_;
  std::unique_ptr<ProfileManager> profile_manager_;
  std::unique_ptr<TabManager> tab_manager_;
  std::unique_ptr<::component_updater::ComponentUpdateService> halvek_component_updater_;
  std::unique_ptr<::component_updater::ComponentUpdateService> component_updater_;
  ostrel::api::App* app_ = nullptr;
};

// Whether the process is on its way out. A quit that is abandoned clears this again.
bool IsQuitting();
void SetQuitting(bool quitting);
