#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ostrel/browser/browser_observer.h"
#include "ostrel/browser/window_list_observer.h"
#include "platform/base/observer_list.h"
#include "platform/os/application_entry.h"

namespace ostrel {

// An action of the application's desktop entry.
struct UserTask {
  std::filesystem::path program;
  std::string arguments;  // As a shell would read them.
  std::string title;
  std::string description;
  std::filesystem::path icon_path;
  int icon_index = 0;
};

// Of these, the desktop keeps only whether the application starts at login.
struct LoginItemSettings {
  bool open_at_login = false;
  bool open_as_hidden = false;
  bool was_opened_at_login = false;
  bool was_opened_as_hidden = false;
  bool restore_state = false;
};

// What the desktop runs for a URL: the executable that a script names, else this one with its
// application, and the script's arguments.
struct ProtocolClientArgs {
  std::optional<std::filesystem::path> executable;
  std::optional<std::vector<std::string>> arguments;
};

// The application: its name, whether it is ready, and its way out.
//
// A quit goes before-quit, closing every window, will-quit, quit. An observer can stop it at the
// first and the third step, a window at the second. An exit asks nobody.
class Browser : private WindowListObserver {
 public:
  Browser();
  ~Browser();

  static Browser& Get();

  void AddObserver(BrowserObserver* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(BrowserObserver* observer) { observers_.RemoveObserver(observer); }

  void Quit();
  // Before the event loop runs, this ends the process on the spot.
  void Exit(int code);

  // Gives the keyboard to the oldest window that is visible.
  void Focus();

  // The executable's, unless they were set to something.
  std::string GetName() const;
  std::string GetVersion() const;
  void SetName(std::string name);
  void SetVersion(std::string version) { version_override_ = std::move(version); }

  // The desktop knows the application by this, made safe as its desktop file id. Until one is
  // set, it is "lumeth.app." and the name.
  std::string GetAppUserModelID() const;
  void SetAppUserModelID(std::string id);
  std::string GetDesktopFileId() const;

  // The desktop's ways to start and list the application, in browser_linux.cc. A scheme is
  // "[a-z][a-z0-9+.-]*", and only this application's registrations are ever removed.
  void AddRecentDocument(const std::filesystem::path& path);
  void ClearRecentDocuments();
  LoginItemSettings GetLoginItemSettings() const;
  void SetLoginItemSettings(const LoginItemSettings& settings);
  bool IsDefaultProtocolClient(const std::string& scheme, const ProtocolClientArgs& args) const;
  bool SetAsDefaultProtocolClient(const std::string& scheme, const ProtocolClientArgs& args);
  bool RemoveAsDefaultProtocolClient(const std::string& scheme, const ProtocolClientArgs& args);
  bool SetUserTasks(const std::vector<UserTask>& tasks);
  // This executable with its application, which the desktop starts with a URL when `takes_url`.
  os::DesktopCommand GetLaunchCommand(bool takes_url) const;
  os::DesktopCommand GetProtocolLaunchPath(const ProtocolClientArgs& args) const;

  void WillFinishLaunching();
  void DidFinishLaunching(const base::DictionaryValue& launch_info);
  void RequestLogin(const std::shared_ptr<LoginHandler>& handler,
                    const base::DictionaryValue& request_details);
  void OnAccessibilitySupportChanged();

  bool is_ready() const { return ready_; }
  bool is_quitting() const { return quitting_; }
  bool is_exiting() const { return exiting_; }
  bool is_shutting_down() const { return shutdown_; }

 private:
  bool HandleBeforeQuit();
  void NotifyAndShutdown();
  void Shutdown();
  void AbandonQuit();
  // Tells the windows and the dock.
  void PublishDesktopFileId() const;

  // WindowListObserver:
  void OnWindowCloseCancelled(NativeWindow& window) override;
  void OnWindowAllClosed() override;

  base::ObserverList<BrowserObserver> observers_;
  bool ready_ = false;
  bool asking_before_quit_ = false;  // A quit asked for meanwhile must not start over.
  bool quitting_ = false;
  bool exiting_ = false;
  bool shutdown_ = false;
  std::shared_ptr<void> accessibility_watch_;
  std::string name_override_;
  std::string version_override_;
  std::optional<std::string> app_user_model_id_;
};

}  // namespace ostrel
