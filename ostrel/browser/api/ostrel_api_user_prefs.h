#pragma once

#include <string>

#include "halvek/browser/halvek_browser_context.h"
#include "ostrel/browser/api/trackable_object.h"

namespace ostrel::api {

// The application's own preferences in one session, and the session's default zoom level.
class UserPrefs : public TrackableObject<UserPrefs> {
 public:
  static constexpr char kClassName[] = "UserPrefs";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);

  static vexbind::Handle<UserPrefs> Create(v8::Isolate* isolate,
                                           halvek::HalvekBrowserContext& browser_context);

  explicit UserPrefs(halvek::HalvekBrowserContext& browser_context)
      : browser_context_(browser_context) {}

 private:
  template <typename T>
  void Register(const std::string& path, T default_value, bool overlay);
  template <typename T>
  T Get(const std::string& path) const;
  template <typename T>
  void Set(const std::string& path, T value);

  double GetDefaultZoomLevel() const;
  void SetDefaultZoomLevel(double level);

  halvek::HalvekBrowserContext& browser_context_;
};

}  // namespace ostrel::api
