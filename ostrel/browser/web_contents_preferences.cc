/*
 * Copies the script's options for a page into plain values, keeps them in the page's user data,
 * and lays them over the engine's preferences on request. The copy has to be attached before the
 * page is told of the change, because OverrideWebkitPrefs finds the options only there. An option
 * that is absent or has the wrong type leaves the engine's value as it was.
 */
#include "ostrel/browser/web_contents_preferences.h"

#include "ostrel/common/color_util.h"
#include "ostrel/common/vexbind_converters/value_converter.h"
#include "platform/base/logging.h"
#include "platform/content/web_contents.h"
#include "platform/content/web_preferences.h"
#include "vexbind/dictionary.h"

namespace ostrel {
namespace {

// Without the keys that hold live objects, which are dropped before conversion can walk them.
base::DictionaryValue CopyOptions(const vexbind::Dictionary& options) {
  v8::Isolate* const isolate = options.isolate();
  const v8::Local<v8::Context> context = isolate->GetCurrentContext();
  // Reading a property can run a getter that throws. The exception ends here instead of reaching
  // the calling script.
  const v8::TryCatch try_catch(isolate);
  base::DictionaryValue copy;
  v8::Local<v8::Array> names;
  if (!options.GetHandle()->GetOwnPropertyNames(context).ToLocal(&names)) return copy;

  using Keys = std::vector<std::string>;
  for (const std::string& key : vexbind::ConvertFromV8<Keys>(isolate, names).value_or(Keys())) {
    if (key == "embedder" || key == "isGuest" || key == "session") continue;
    // A value that does not convert is left out, and the remaining keys are still copied.
    if (std::optional<base::Value> value = options.Get<base::Value>(key))
      copy[key] = std::move(*value);
  }
  return copy;
}

// The engine takes these for all pages at once or not at all.
void WarnOfUnsupportedKeys(const base::DictionaryValue& options) {
  const auto warn = [](const char* key) {
    LOG(WARNING) << "The web preference \"" << key << "\" has no effect in this engine.";
  };
  // Only an explicit false warns here: with "webSecurity" set to true, missing, or not a boolean,
  // nothing is logged.
  for (const char* key : {"webSecurity", "textAreasAreResizable"}) {
    if (base::Find<bool>(options, key) == false) warn(key);
  }
  // The test is the other way round for these: a value that is present and not false warns, so a
  // feature string does so as well as true.
  for (const char* key : {"experimentalFeatures", "experimentalCanvasFeatures",
                          "commandLineSwitches", "blinkFeatures", "disableBlinkFeatures"}) {
    if (options.contains(key) && base::At(options, key) != false) warn(key);
  }
}

// The field's current value is the fallback, so an absent key changes nothing.
void Read(const auto& dictionary, std::string_view key, bool& field) {
  field = base::Find<bool>(dictionary, key).value_or(field);
}

// Assigns only when a value was found. Assigning the result of Find directly would empty a field
// that the engine had already filled.
template <typename T>
void Read(const auto& dictionary, std::string_view key, std::optional<T>& field) {
  if (const std::optional<T> value = base::Find<T>(dictionary, key)) field = value;
}

}  // namespace

void WebContentsPreferences::CreateForWebContents(content::WebContents& page,
                                                  const vexbind::Dictionary& options) {
  base::DictionaryValue copy = CopyOptions(options);
  WarnOfUnsupportedKeys(copy);
  page.SetUserData(std::make_unique<WebContentsPreferences>(std::move(copy)));
  page.OnWebPreferencesChanged();
}

void WebContentsPreferences::OverrideWebkitPrefs(const content::WebContents& page,
                                                 content::WebPreferences& prefs) {
  const auto* const self = page.GetUserData<WebContentsPreferences>();
  if (!self) return;
  const base::DictionaryValue& options = self->web_preferences_;

  Read(options, "javascript", prefs.javascript_enabled);
  Read(options, "images", prefs.images_enabled);
  Read(options, "domPasteEnabled", prefs.dom_paste_enabled);
  Read(options, "javascriptCanAccessClipboard", prefs.javascript_can_access_clipboard);
  Read(options, "webgl", prefs.webgl_enabled);
  Read(options, "allowFileAccessFromFileUrls", prefs.allow_file_access_from_file_urls);
  Read(options, "allowUniversalAccessFromFileUrls", prefs.allow_universal_access_from_file_urls);
  Read(options, "allowRunningInsecureContent", prefs.allow_running_insecure_content);
  Read(options, "hyperlinkAuditingEnabled", prefs.hyperlink_auditing_enabled);

  // The font names sit one level down: options of {"defaultFontFamily": {"serif": "X"}} set the
  // serif font and leave the other three alone.
  const base::Value& fonts = base::At(options, "defaultFontFamily");
  Read(fonts, "standard", prefs.standard_font_family);
  Read(fonts, "serif", prefs.serif_font_family);
  Read(fonts, "sansSerif", prefs.sans_serif_font_family);
  Read(fonts, "monospace", prefs.fixed_font_family);
  Read(options, "defaultFontSize", prefs.default_font_size);
  Read(options, "defaultMonospaceFontSize", prefs.default_fixed_font_size);
  Read(options, "minimumFontSize", prefs.minimum_font_size);
  Read(options, "defaultEncoding", prefs.default_encoding);

  Read(options, "zoomFactor", prefs.zoom_factor);
  // Without a string here the background colour stays as the engine set it.
  if (const auto color = base::Find<std::string>(options, "backgroundColor"))
    prefs.background_color = ParseHexColor(*color);
}

}  // namespace ostrel
