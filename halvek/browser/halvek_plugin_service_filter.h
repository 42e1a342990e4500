#pragma once

#include "platform/base/gurl.h"
#include "platform/content/plugin_service.h"

namespace halvek {

// Decides whether a frame may use a plug-in.
class HalvekPluginServiceFilter {
 public:
  // A request that comes from no page has no settings to be held against.
  static bool IsPluginAvailable(const GURL& page_url, const GURL& policy_url,
                                const content::PepperPluginInfo& plugin) {
    return (page_url.is_empty() && policy_url.GetOrigin().is_empty()) || CanLoadPlugin(plugin);
  }

  static bool CanLoadPlugin(const content::PepperPluginInfo& plugin) {
    return content::CanLoadPepperPlugin(plugin);
  }
};

}  // namespace halvek
