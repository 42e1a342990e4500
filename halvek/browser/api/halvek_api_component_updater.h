#pragma once

#include <string>
#include <vector>

#include "halvek/browser/component_updater/component_update_service.h"
#include "ostrel/browser/api/trackable_object.h"

namespace halvek::api {

// Keeps components up to date and tells of their registration, installation and updates.
class ComponentUpdater final : public ostrel::api::TrackableObject<ComponentUpdater>,
                               private component_updater::ServiceObserver {
 public:
  static constexpr char kClassName[] = "ComponentUpdater";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static vexbind::Handle<ComponentUpdater> Create(v8::Isolate* isolate);

  ~ComponentUpdater() override;

 private:
  void RegisterComponent(vexbind::Arguments& arguments);
  std::vector<std::string> RegisteredComponentIDs() const;
  void CheckNow(const std::string& id);

  void OnComponentRegistered(const std::string& id);
  void OnComponentReady(const std::string& id, const std::filesystem::path& folder);

  // component_updater::ServiceObserver:
  void OnEvent(component_updater::Event event, const std::string& id) override;

  bool observing_ = false;
  base::Lifetime lifetime_;
};

}  // namespace halvek::api
