#pragma once

#include <filesystem>
#include <memory>

#include "halvek/browser/importer/importer_progress_observer.h"
#include "halvek/utility/importer/importer_list.h"
#include "ostrel/browser/api/event_emitter.h"
#include "platform/base/lifetime.h"

namespace halvek {
class HalvekExternalProcessImporterHost;
}

namespace vexbind {
class Dictionary;
}

namespace ostrel {
class ProfileWriter;
}

namespace ostrel::api {

// `importer`: finds the profiles of other browsers and imports from one of them, or from a
// bookmarks file. What is imported arrives as events on this object.
class Importer final : public EventEmitter<Importer>, private halvek::ImporterProgressObserver {
 public:
  static constexpr char kClassName[] = "Importer";
  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);
  static vexbind::Handle<Importer> Create(v8::Isolate* isolate);

  Importer();
  ~Importer();

 private:
  void Initialize();
  void ImportData(const vexbind::Dictionary& options);
  void ImportHTML(const std::filesystem::path& path);

  void OnSourceProfilesDetected();
  void StartImport(const halvek::SourceProfile& source_profile, uint16_t items);
  void Detach();

  // halvek::ImporterProgressObserver:
  void ImportItemEnded(halvek::ImportItem item) override { succeeded_ = true; }
  void ImportEnded() override;

  // The host goes by itself once it has told of the end.
  std::weak_ptr<halvek::HalvekExternalProcessImporterHost> host_;
  std::unique_ptr<halvek::ImporterList> list_;
  const std::shared_ptr<ProfileWriter> writer_;
  bool succeeded_ = false;
  base::Lifetime lifetime_;
};

}  // namespace ostrel::api
