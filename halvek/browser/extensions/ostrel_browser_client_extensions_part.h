#pragma once

#include <optional>
#include <set>
#include <string>

#include "halvek/browser/extensions/extension_registry.h"

namespace extensions {

// Which renderer an extension's URL may use and which browsing instance a navigation keeps. The
// engine picks its renderers itself and asks nobody, so these are the rules as they would be put
// to it, over what the registry knows and what a process hosts.
class OstrelBrowserClientExtensionsPart {
 public:
  // The ids of the extensions whose pages a renderer holds.
  using ProcessExtensions = std::set<std::string, std::less<>>;

  // Whether every page of the extension may share one renderer.
  static bool ShouldUseProcessPerSite(const ExtensionRegistry& registry, const GURL& url);
  // An extension's pages keep to their own renderer only when every site does.
  static bool ShouldLockToOrigin(const GURL& site_url, bool site_per_process);
  // Nothing when the rule does not decide. Another extension's page or a web page may open only
  // what an extension makes web-accessible, and even that is left to the other rules.
  static std::optional<bool> ShouldAllowOpenURL(const ExtensionRegistry& registry,
                                                const GURL& source_site_url,
                                                const GURL& url_to_open);
  // A renderer that holds extensions is for extensions' sites only, and the other way round.
  static bool IsSuitableHost(const ProcessExtensions& process, const GURL& site_url);
  // A new page of an extension with a background page joins a renderer that one already has,
  // once background pages take more than 30 % of the renderers that the engine allows.
  static bool ShouldTryToUseExistingProcessHost(const ExtensionRegistry& registry, const GURL& url,
                                                size_t background_processes, size_t max_processes);
  // Leaving or entering an extension starts a new browsing instance, as does a page of an
  // extension that the current renderer does not hold.
  static bool ShouldSwapBrowsingInstancesForNavigation(const ExtensionRegistry& registry,
                                                       const ProcessExtensions* process,
                                                       const GURL& current_url,
                                                       const GURL& new_url);
};

}  // namespace extensions
