#include "ostrel/browser/api/ostrel_api_importer.h"

#include "chromium_src/chrome/browser/browser_process_impl.h"
#include "halvek/browser/importer/halvek_external_process_importer_host.h"
#include "ostrel/browser/importer/profile_writer.h"
#include "ostrel/common/native_module.h"
#include "platform/base/logging.h"
#include "platform/base/strings.h"
#include "vexbind/dictionary.h"

namespace ostrel::api {
namespace {

using halvek::ImportItem;

// The keys of the detected sources' records, in their order.
constexpr std::pair<const char*, ImportItem> kRecordKeys[] = {
    {"history", halvek::kHistory},     {"favorites", halvek::kFavorites},
    {"passwords", halvek::kPasswords}, {"search", halvek::kSearchEngines},
    {"homepage", halvek::kHomePage},   {"autofill-form-data", halvek::kAutofillFormData},
    {"cookies", halvek::kCookies},
};

// The keys that importData reads. Form data goes by another name here than in the records.
constexpr std::pair<const char*, ImportItem> kRequestKeys[] = {
    {"history", halvek::kHistory},     {"favorites", halvek::kFavorites},
    {"passwords", halvek::kPasswords}, {"search", halvek::kSearchEngines},
    {"homepage", halvek::kHomePage},   {"autofill-autofill_form_data", halvek::kAutofillFormData},
    {"cookies", halvek::kCookies},
};

struct SourceRecord {
  const halvek::SourceProfile& profile;
  int index;
};

void Initialize(vexbind::Dictionary& exports) {
  exports.Set("importer", Importer::Create(exports.isolate()))
      .Set("Importer", Importer::GetConstructor(exports.isolate()));
}

const NativeModule kModule("ostrel_browser_importer", &Initialize);

}  // namespace
}  // namespace ostrel::api

namespace vexbind {

template <>
struct Converter<ostrel::api::SourceRecord> {
  static v8::Local<v8::Value> ToV8(v8::Isolate* isolate, const ostrel::api::SourceRecord& record) {
    Dictionary object = Dictionary::CreateEmpty(isolate);
    object.Set("name", record.profile.importer_name)
        .Set("type", static_cast<int>(record.profile.importer_type))
        .Set("index", record.index);
    for (const auto& [key, item] : ostrel::api::kRecordKeys)
      object.Set(key, (record.profile.services_supported & item) != 0);
    return object.GetHandle();
  }
};

}  // namespace vexbind

namespace ostrel::api {

void Importer::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("initialize", &Importer::Initialize)
      .SetMethod("importData", &Importer::ImportData)
      .SetMethod("importHTML", &Importer::ImportHTML);
}

vexbind::Handle<Importer> Importer::Create(v8::Isolate* isolate) {
  return Init(isolate, std::make_unique<Importer>());
}

// The writer emits on this object from the start, so that an import before the first detection
// is heard as well.
Importer::Importer() : writer_(std::make_shared<ProfileWriter>()) {
  writer_->SetImporterObject(lifetime_.Weak(this));
}

Importer::~Importer() { Detach(); }

void Importer::Initialize() {
  list_ = std::make_unique<halvek::ImporterList>();
  list_->DetectSourceProfiles(BrowserProcessImpl::Get().GetApplicationLocale(), true,
                              [this] { OnSourceProfilesDetected(); });
}

void Importer::OnSourceProfilesDetected() {
  std::vector<SourceRecord> records;
  for (size_t i = 0; i < list_->count(); ++i)
    records.push_back({*list_->GetSourceProfileAt(i), static_cast<int>(i)});
  Emit("update-supported-browsers", records);
}

void Importer::ImportData(const vexbind::Dictionary& options) {
  const std::optional<std::string> index_text = options.Get<std::string>("index");
  const std::optional<size_t> index =
      index_text ? base::ParseInteger<size_t>(*index_text) : std::nullopt;
  const halvek::SourceProfile* const source =
      index && list_ ? list_->GetSourceProfileAt(*index) : nullptr;
  if (!source) return;

  uint16_t items = halvek::kNone;
  for (const auto& [key, item] : kRequestKeys) {
    if (options.Get<bool>(key).value_or(false)) items |= item;
  }
  items &= source->services_supported;
  if (items == halvek::kNone) {
    LOG(WARNING) << "There were no settings to import from '" << source->importer_name << "'.";
    return;
  }
  StartImport(*source, items);
}

void Importer::ImportHTML(const std::filesystem::path& path) {
  StartImport({.importer_type = halvek::ImporterType::kBookmarksFile, .source_path = path},
              halvek::kFavorites);
}

void Importer::StartImport(const halvek::SourceProfile& source_profile, uint16_t items) {
  Detach();
  succeeded_ = false;
  auto* const host = new halvek::HalvekExternalProcessImporterHost;
  host_ = host->GetWeakPtr();
  host->set_observer(this);
  host->StartImportSettings(source_profile, items, writer_);
}

void Importer::Detach() {
  if (auto* host = host_.lock().get()) host->set_observer(nullptr);
  host_.reset();
}

void Importer::ImportEnded() {
  host_.reset();
  Emit(succeeded_ ? "import-success" : "import-dismiss");
}

}  // namespace ostrel::api
