/*
 * Decides whether a page may use storage, images, scripts and pop-ups. The checks for resources,
 * scripts and pop-ups let the engine's own pages through first, then decide, then report a refusal
 * to the page's host; the storage check only decides. Decide weighs the map's answer against the
 * rules from the preferences, while pop-ups go by the map alone. The rules are a snapshot that is
 * replaced whole under the mutex and never edited in place.
 */
#include "halvek/browser/content_settings/content_settings_policy.h"

#include "chromium_src/chrome/common/pref_names.h"
#include "ostrel/common/api/page_channel.h"
#include "ostrel/renderer/content_settings_manager.h"
#include "platform/content/web_contents.h"

namespace halvek {
namespace {

// The names by which the rules of privileged pages know the types.
std::string RulesName(ContentSettingsType type) {
  return std::string(ContentSettingsTypeName(type));
}

// A value that is not an object names no type, so the map's answer then stands.
bool NamesType(const base::Value& rules, ContentSettingsType type) {
  return rules.is_object() && rules.contains(RulesName(type));
}

}  // namespace

ContentSettingsPolicy::ContentSettingsPolicy(content::BrowserContext& context,
                                             base::PrefService& prefs, HostContentSettingsMap& map)
    : context_(context),
      prefs_(prefs),
      map_(map),
      rules_(std::make_shared<base::Value>(prefs.GetValue(prefs::kContentSettings))) {
  // Both callbacks use `this`. The subscriptions are the last member and so are destroyed first,
  // before the mutex and the rules that Changed needs.
  subscriptions_ = {map_.OnChange([this] { Changed(); }),
                    prefs_.Observe(prefs::kContentSettings, [this] { Changed(); })};
}

bool ContentSettingsPolicy::IsWhitelistedForContentSettings(const GURL& url) {
  // The engine's own error pages, and folder listings.
  if (url.spec() == "data:text/html,chromewebdata") return true;
  // Only a path that ends in a slash counts as a listing: "/docs/" passes, while "/docs/a.html" is
  // left to the rules.
  if (url.SchemeIsFile()) return url.path().ends_with('/');
  for (const std::string_view scheme :
       {"chrome", "chrome-devtools", "chrome-extension", "devtools"}) {
    if (url.SchemeIs(scheme)) return true;
  }
  return false;
}

GURL ContentSettingsPolicy::OriginOrUrl(const GURL& top_url) {
  const GURL origin = top_url.GetOrigin();
  return origin.is_valid() && !origin.is_empty() ? origin : top_url;
}

// A type is of interest once something is stored for it. Otherwise its own default applies, which
// is kAllow for these three, so nothing could be blocked. A type whose own default is not kAllow
// could not be left out on the same grounds.
ContentSettingsPolicy::Interests ContentSettingsPolicy::interests() const {
  // HasSettings takes the map's mutex while this one is held, so the map must not call in here
  // with its own locked. Its Load lets go before listeners are told.
  const std::lock_guard lock(mutex_);
  const auto has = [&](ContentSettingsType type) {
    return map_.HasSettings(type) || NamesType(*rules_, type);
  };
  return {.storage = has(ContentSettingsType::kCookies),
          .images = has(ContentSettingsType::kImages),
          .scripts = has(ContentSettingsType::kJavaScript)};
}

// The accessed URL is the primary one here and the first party the secondary, whereas
// AllowsResource puts the top page first.
bool ContentSettingsPolicy::AllowsStorage(const GURL& url, const GURL& first_party_url) const {
  return Decide(nullptr, url, first_party_url, ContentSettingsType::kCookies);
}

bool ContentSettingsPolicy::AllowsResource(content::WebContents& page, Resource resource,
                                           const GURL& top_url, const GURL& frame_url,
                                           const GURL& resource_url) {
  // The exemption looks at the frame, but the rules below look at the top page, so an engine page
  // framed by a blocked site still loads its content.
  if (IsWhitelistedForContentSettings(frame_url)) return true;
  const bool is_image = resource == Resource::kImage;
  // Anything but an image is judged, and reported, as a script.
  const ContentSettingsType type =
      is_image ? ContentSettingsType::kImages : ContentSettingsType::kJavaScript;
  if (Decide(&page, OriginOrUrl(top_url), resource_url, type)) return true;
  DidBlockContentType(page, is_image ? "images" : "javascript", resource_url);
  return false;
}

bool ContentSettingsPolicy::AllowsScripts(content::WebContents& page, const GURL& top_url) {
  if (IsWhitelistedForContentSettings(top_url)) return true;
  const GURL primary_url = OriginOrUrl(top_url);
  // Scripts as a whole have no resource URL, so the secondary one is empty; the map lets a "*"
  // pattern match that.
  if (Decide(&page, primary_url, GURL(), ContentSettingsType::kJavaScript)) return true;
  DidBlockContentType(page, "javascript", primary_url);
  return false;
}

bool ContentSettingsPolicy::AllowsPopup(content::WebContents& opener, const GURL& url) {
  const GURL& top_url = opener.GetLastCommittedURL();
  if (IsWhitelistedForContentSettings(top_url) ||
      map_.GetContentSetting(OriginOrUrl(top_url), url, ContentSettingsType::kPopups) !=
          ContentSetting::kBlock)
    return true;
  DidBlockContentType(opener, "popups", url);
  return false;
}

bool ContentSettingsPolicy::Decide(const content::WebContents* page, const GURL& primary_url,
                                   const GURL& secondary_url, ContentSettingsType type) const {
  // Only kBlock refuses; kAsk and kSessionOnly count as allowed.
  bool allowed = map_.GetContentSetting(primary_url, secondary_url, type) != ContentSetting::kBlock;
  std::shared_ptr<const base::Value> rules;
  {
    // Only the pointer is copied under the lock. It keeps these rules alive if Changed swaps in
    // others during the evaluation.
    const std::lock_guard lock(mutex_);
    rules = rules_;
  }
  if (!NamesType(*rules, type)) return allowed;
  // Without a page, only the map's own answer stands for the page's preferences.
  content::WebPreferences preferences =
      page ? page->GetWebPreferences() : content::WebPreferences();
  // The map's answer takes the place of the page's own preference before the manager sees it.
  // Cookies have no such field here, so once the rules name them the map's answer is not used.
  if (type == ContentSettingsType::kImages) preferences.images_enabled = allowed;
  if (type == ContentSettingsType::kJavaScript) preferences.javascript_enabled = allowed;
  const ostrel::ContentSettingsManager manager(*rules, preferences);
  return manager.GetSetting(primary_url, secondary_url, RulesName(type)) !=
         ostrel::ContentSetting::kBlock;
}

void ContentSettingsPolicy::Changed() {
  {
    // The rules are copied before the lock is taken, so readers wait only for the swap. The
    // context is told after the lock is released, because a call from there into interests() would
    // otherwise deadlock.
    auto rules = std::make_shared<base::Value>(prefs_.GetValue(prefs::kContentSettings));
    const std::lock_guard lock(mutex_);
    rules_ = std::move(rules);
  }
  context_.ContentPolicyChanged();
}

void DidBlockContentType(content::WebContents& page, std::string_view type, const GURL& url) {
  // A page without a host is still held to the decision; only the report is dropped.
  if (ostrel::PageChannel::Host* const host = ostrel::PageChannel::From(page).host())
    host->OnBrowserReport("content-blocked", {std::string(type), url.spec()});
}

}  // namespace halvek
