#pragma once

#include "halvek/browser/content_settings/content_settings_type.h"
#include "ostrel/browser/api/trackable_object.h"
#include "platform/content/browser_context.h"

namespace ostrel::api {

// Edits the content-settings map of one session, which its pages are held to.
class ContentSettings : public TrackableObject<ContentSettings> {
 public:
  static constexpr char kClassName[] = "ContentSettings";

  static void BuildPrototype(vexbind::ObjectTemplateBuilder& prototype);

  static vexbind::Handle<ContentSettings> Create(v8::Isolate* isolate,
                                                 content::BrowserContext& browser_context);

  explicit ContentSettings(content::BrowserContext& browser_context)
      : browser_context_(browser_context) {}

 private:
  // (primaryPattern, secondaryPattern, contentType, resourceIdentifier, setting)
  void Set(vexbind::Arguments& args);
  bool ClearForOneType(halvek::ContentSettingsType type);
  bool SetDefault(halvek::ContentSettingsType type, halvek::ContentSetting setting);

  content::BrowserContext& browser_context_;
};

}  // namespace ostrel::api
