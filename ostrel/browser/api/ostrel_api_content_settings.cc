#include "ostrel/browser/api/ostrel_api_content_settings.h"

#include "halvek/browser/content_settings/host_content_settings_map.h"

namespace {

// null and undefined stand for every URL.
struct Pattern {
  std::string text;
};

}  // namespace

namespace vexbind {

template <>
struct Converter<halvek::ContentSettingsType> {
  static std::optional<halvek::ContentSettingsType> FromV8(v8::Isolate* isolate,
                                                           v8::Local<v8::Value> value) {
    const auto name = ConvertFromV8<std::string>(isolate, value);
    return name ? halvek::ContentSettingsTypeFromName(*name) : std::nullopt;
  }
};

template <>
struct Converter<halvek::ContentSetting> {
  static std::optional<halvek::ContentSetting> FromV8(v8::Isolate* isolate,
                                                      v8::Local<v8::Value> value) {
    const auto name = ConvertFromV8<std::string>(isolate, value);
    return name ? halvek::ContentSettingFromName(*name) : std::nullopt;
  }
};

template <>
struct Converter<Pattern> {
  static std::optional<Pattern> FromV8(v8::Isolate* isolate, v8::Local<v8::Value> value) {
    if (value.IsEmpty() || value->IsNullOrUndefined()) return Pattern{"*"};
    const auto text = ConvertFromV8<std::string>(isolate, value);
    if (!text) return std::nullopt;
    return Pattern{*text};
  }
};

}  // namespace vexbind

namespace ostrel::api {

void ContentSettings::BuildPrototype(vexbind::ObjectTemplateBuilder& prototype) {
  prototype.SetMethod("set", &ContentSettings::Set)
      .SetMethod("clearForOneType", &ContentSettings::ClearForOneType)
      .SetMethod("setDefault", &ContentSettings::SetDefault);
}

vexbind::Handle<ContentSettings> ContentSettings::Create(v8::Isolate* isolate,
                                                         content::BrowserContext& browser_context) {
  return Init(isolate, std::make_unique<ContentSettings>(browser_context));
}

void ContentSettings::Set(vexbind::Arguments& args) {
  if (args.Length() != 5) throw vexbind::Error("Wrong number of arguments");
  const auto primary = args.GetNext<Pattern>();
  if (!primary) throw vexbind::Error("primaryPattern is a required field");
  const Pattern secondary = args.GetNext<Pattern>().value_or(Pattern{"*"});
  const auto type = args.GetNext<halvek::ContentSettingsType>();
  if (!type) throw vexbind::Error("contentType is a required field");
  std::string resource_identifier = args.GetNext<std::string>().value_or("");
  const auto setting = args.GetNext<halvek::ContentSetting>();
  if (!setting) throw vexbind::Error("setting is a required field");

  // A pattern that matches nothing would be a rule that seems to be in force and is not.
  args.Return(halvek::HostContentSettingsMap::GetForBrowserContext(browser_context_)
                  .SetContentSetting(primary->text, secondary.text, *type,
                                     std::move(resource_identifier), *setting));
}

bool ContentSettings::ClearForOneType(halvek::ContentSettingsType type) {
  halvek::HostContentSettingsMap::GetForBrowserContext(browser_context_)
      .ClearSettingsForOneType(type);
  return true;
}

bool ContentSettings::SetDefault(halvek::ContentSettingsType type, halvek::ContentSetting setting) {
  halvek::HostContentSettingsMap::GetForBrowserContext(browser_context_)
      .SetDefaultContentSetting(type, setting);
  return true;
}

}  // namespace ostrel::api
