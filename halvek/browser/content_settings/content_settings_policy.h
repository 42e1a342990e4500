#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "halvek/browser/content_settings/content_settings_type.h"
#include "halvek/browser/content_settings/host_content_settings_map.h"
#include "platform/base/callback_list.h"
#include "platform/base/prefs/pref_service.h"
#include "platform/content/browser_context.h"
#include "platform/content/content_policy.h"

namespace halvek {

// Holds the pages of one context to its content-settings map and to the rules that privileged
// pages read, and tells the page's WebContents what it blocked.
//
// The map decides first; where the rules name the type, they decide in its place.
class ContentSettingsPolicy : public content::ContentPolicy {
 public:
  ContentSettingsPolicy(content::BrowserContext& context, base::PrefService& prefs,
                        HostContentSettingsMap& map);

  // Whether the frame at `url` is one of ours, which nothing blocks.
  static bool IsWhitelistedForContentSettings(const GURL& url);
  // What rules match for a frame: its top frame's origin, or its URL when the origin is opaque.
  static GURL OriginOrUrl(const GURL& top_url);

  // content::ContentPolicy:
  Interests interests() const override;
  bool AllowsStorage(const GURL& url, const GURL& first_party_url) const override;
  bool AllowsResource(content::WebContents& page, Resource resource, const GURL& top_url,
                      const GURL& frame_url, const GURL& resource_url) override;
  bool AllowsScripts(content::WebContents& page, const GURL& top_url) override;

  // Whether `opener` may open a page at `url`; tells the opener when not.
  bool AllowsPopup(content::WebContents& opener, const GURL& url);

 private:
  bool Decide(const content::WebContents* page, const GURL& primary_url, const GURL& secondary_url,
              ContentSettingsType type) const;
  void Changed();

  content::BrowserContext& context_;
  base::PrefService& prefs_;
  HostContentSettingsMap& map_;
  // The rules, for the engine's threads.
  mutable std::mutex mutex_;
  std::shared_ptr<const base::Value> rules_;
  std::vector<base::Subscription> subscriptions_;
};

// Tells the page's WebContents, as "content-blocked" with [type, url].
void DidBlockContentType(content::WebContents& page, std::string_view type, const GURL& url);

}  // namespace halvek
