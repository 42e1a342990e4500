#include "ostrel/renderer/content_settings_bindings.h"

#include "chromium_src/chrome/common/pref_names.h"
#include "halvek/browser/halvek_browser_context.h"
#include "ostrel/renderer/content_settings_manager.h"
#include "platform/content/web_contents.h"

namespace ostrel {

base::Value ContentSettingsBindings::Call(std::string_view route,
                                          const base::ListValue& arguments) {
  content::WebContents& page = context_.GetWebContents();
  auto& profile = halvek::HalvekBrowserContext::FromBrowserContext(page.GetBrowserContext());
  const ContentSettingsManager manager(profile.user_prefs().GetValue(prefs::kContentSettings),
                                       page.GetWebPreferences());

  if (route == "getContentTypes") return manager.GetContentTypes();
  if (route != "getCurrent") return nullptr;
  const ContentSetting setting = manager.GetSetting(page.GetLastCommittedURL(),
                                                    context_.GetOrigin(), FirstAsString(arguments));
  return setting == ContentSetting::kAllow ? "allow" : "block";
}

}  // namespace ostrel
