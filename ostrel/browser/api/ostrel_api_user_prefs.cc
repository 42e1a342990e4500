#include "ostrel/browser/api/ostrel_api_user_prefs.h"

#include <cmath>

#include "ostrel/common/vexbind_converters/value_converter.h"

namespace ostrel::api {
namespace {

// Preferences are kept as JSON, which has no NaN or infinity: they would come back as null, and so
// as the default.
template <typename T>
T Storable(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) throw vexbind::TypeError("A preference must be a finite number");
  }
  return value;
}

}  // namespace

void UserPrefs::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("registerStringPref", &UserPrefs::Register<std::string>)
      .SetMethod("registerDictionaryPref", &UserPrefs::Register<base::DictionaryValue>)
      .SetMethod("registerListPref", &UserPrefs::Register<base::ListValue>)
      .SetMethod("registerBooleanPref", &UserPrefs::Register<bool>)
      .SetMethod("registerIntegerPref", &UserPrefs::Register<int32_t>)
      .SetMethod("registerDoublePref", &UserPrefs::Register<double>)
      .SetMethod("getStringPref", &UserPrefs::Get<std::string>)
      .SetMethod("getDictionaryPref", &UserPrefs::Get<base::DictionaryValue>)
      .SetMethod("getListPref", &UserPrefs::Get<base::ListValue>)
      .SetMethod("getBooleanPref", &UserPrefs::Get<bool>)
      .SetMethod("getIntegerPref", &UserPrefs::Get<int32_t>)
      .SetMethod("getDoublePref", &UserPrefs::Get<double>)
      .SetMethod("setStringPref", &UserPrefs::Set<std::string>)
      .SetMethod("setDictionaryPref", &UserPrefs::Set<base::DictionaryValue>)
      .SetMethod("setListPref", &UserPrefs::Set<base::ListValue>)
      .SetMethod("setBooleanPref", &UserPrefs::Set<bool>)
      .SetMethod("setIntegerPref", &UserPrefs::Set<int32_t>)
      .SetMethod("setDoublePref", &UserPrefs::Set<double>)
      .SetMethod("getDefaultZoomLevel", &UserPrefs::GetDefaultZoomLevel)
      .SetMethod("setDefaultZoomLevel", &UserPrefs::SetDefaultZoomLevel);
}

vexbind::Handle<UserPrefs> UserPrefs::Create(v8::Isolate* isolate,
                                             halvek::HalvekBrowserContext& browser_context) {
  return Init(isolate, std::make_unique<UserPrefs>(browser_context));
}

template <typename T>
void UserPrefs::Register(const std::string& path, T default_value, bool overlay) {
  browser_context_.pref_registry().Register(path, Storable(std::move(default_value)));
  if (overlay) browser_context_.AddOverlayPref(path);
}

template <typename T>
T UserPrefs::Get(const std::string& path) const {
  return browser_context_.user_prefs().Get<T>(path);
}

template <typename T>
void UserPrefs::Set(const std::string& path, T value) {
  browser_context_.user_prefs().Set(path, Storable(std::move(value)));
}

double UserPrefs::GetDefaultZoomLevel() const {
  return browser_context_.GetZoomLevelPrefs().GetDefaultZoomLevel();
}

void UserPrefs::SetDefaultZoomLevel(double level) {
  Storable(level);
  if (!browser_context_.IsOffTheRecord())
    browser_context_.GetZoomLevelPrefs().SetDefaultZoomLevel(level);
}

}  // namespace ostrel::api
