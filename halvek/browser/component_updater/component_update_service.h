#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "halvek/browser/component_updater/configurator.h"
#include "halvek/browser/component_updater/installer_traits.h"
#include "halvek/browser/component_updater/update_protocol.h"
#include "platform/base/lifetime.h"
#include "platform/base/observer_list.h"
#include "platform/base/timer.h"

namespace component_updater {

// The service's events, numbered as the update client numbers them.
enum class Event {
  kCheckingForUpdates = 1,
  kUpdateFound = 2,
  kWait = 3,
  kUpdateReady = 4,
  kUpdated = 5,
  kNotUpdated = 6,
  kDownloading = 7,
};

struct CheckOutcome;

class ServiceObserver {
 public:
  virtual void OnEvent(Event event, const std::string& id) {}

 protected:
  ~ServiceObserver() = default;
};

// Keeps registered components up to date from one update server: asks it, downloads a newer
// package, checks it against the component's key and installs it beside the current version.
// Lives on the UI thread; checks run on threads of their own.
class ComponentUpdateService {
 public:
  struct Details {
    std::optional<Version> version;
  };

  // Without an update URL, every check fails. Every component is checked `delays.initial` after
  // the first registration, and then again and again.
  ComponentUpdateService(std::string update_url, UpdateDelays delays,
                         std::filesystem::path install_root);
  ~ComponentUpdateService();

  void AddObserver(ServiceObserver* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(ServiceObserver* observer) { observers_.RemoveObserver(observer); }

  // `registered` runs once the service knows the component, after it was told of a version
  // already installed.
  void RegisterComponent(std::unique_ptr<InstallerTraits> traits, std::function<void()> registered);
  std::vector<std::string> GetComponentIDs() const;
  std::optional<Details> GetComponentDetails(const std::string& id) const;
  // Unknown ids are passed over.
  void OnDemandUpdate(const std::string& id);

 private:
  struct Component {
    std::shared_ptr<InstallerTraits> traits;
    std::optional<Version> version;
    bool checking = false;
  };
  void CheckAll();
  void Notify(Event event, const std::string& id);
  void Finish(const std::string& id, CheckOutcome outcome);

  const std::string update_url_;
  const UpdateDelays delays_;
  const std::filesystem::path install_root_;
  std::map<std::string, Component> components_;
  std::vector<std::string> order_;
  base::ObserverList<ServiceObserver> observers_;
  base::OneShotTimer timer_;
  base::Lifetime lifetime_;
};

}  // namespace component_updater
