/*
 * Answers which renderer and browsing instance an extension's URL may have, from the registry and
 * the process facts handed in. The functions keep no state and change nothing, so they can be
 * asked in any order. Those that look up an extension see enabled ones only, so a disabled
 * extension's URL is treated as having no owner.
 */
#include "halvek/browser/extensions/ostrel_browser_client_extensions_part.h"

namespace extensions {
namespace {

// Hosted apps own no URLs here, so an extension owns only its own scheme's.
std::shared_ptr<const Extension> Owner(const ExtensionRegistry& registry, const GURL& url) {
  auto extension = registry.GetEnabledExtensionForURL(url);
  return extension && extension->type != Extension::Type::kHostedApp ? extension : nullptr;
}

}  // namespace

bool OstrelBrowserClientExtensionsPart::ShouldUseProcessPerSite(const ExtensionRegistry& registry,
                                                                const GURL& url) {
  return url.SchemeIs(kExtensionScheme) && registry.GetEnabledExtensionForURL(url);
}

bool OstrelBrowserClientExtensionsPart::ShouldLockToOrigin(const GURL& site_url,
                                                           bool site_per_process) {
  return !site_url.SchemeIs(kExtensionScheme) || site_per_process;
}

std::optional<bool> OstrelBrowserClientExtensionsPart::ShouldAllowOpenURL(
    const ExtensionRegistry& registry, const GURL& source_site_url, const GURL& url_to_open) {
  const bool source_may_ask =
      source_site_url.SchemeIsHTTPOrHTTPS() || source_site_url.SchemeIs(kExtensionScheme);
  if (!url_to_open.SchemeIs(kExtensionScheme) || !source_may_ask) return std::nullopt;
  const auto target = registry.GetEnabledExtensionForURL(url_to_open);
  // No enabled extension owns the URL, so there are no resources to guard.
  if (!target) return true;
  const auto source = registry.GetEnabledExtensionForURL(source_site_url);
  // This comes before the test for web-accessible paths, because an extension may open any of its
  // own pages.
  if (source && source->id == target->id) return true;
  if (target->IsWebAccessible(url_to_open.path())) return std::nullopt;
  return false;
}

bool OstrelBrowserClientExtensionsPart::IsSuitableHost(const ProcessExtensions& process,
                                                       const GURL& site_url) {
  // An invalid URL counts as a site outside extensions. An empty process thus suits a web site
  // (false == false), but not an extension's site.
  const bool is_extension_site = site_url.is_valid() && site_url.SchemeIs(kExtensionScheme);
  return is_extension_site == !process.empty();
}

bool OstrelBrowserClientExtensionsPart::ShouldTryToUseExistingProcessHost(
    const ExtensionRegistry& registry, const GURL& url, size_t background_processes,
    size_t max_processes) {
  const auto extension = registry.GetEnabledExtensionForURL(url);
  if (!extension || !extension->has_background_page()) return false;
  // The comparison is strict: with 10 renderers allowed, 3 background processes are not enough and
  // 4 are.
  return static_cast<double>(background_processes) > 0.3 * static_cast<double>(max_processes);
}

bool OstrelBrowserClientExtensionsPart::ShouldSwapBrowsingInstancesForNavigation(
    const ExtensionRegistry& registry, const ProcessExtensions* process, const GURL& current_url,
    const GURL& new_url) {
  const auto current = Owner(registry, current_url);
  const auto next = Owner(registry, new_url);
  // This catches a move within one extension, where both owners are equal but the current renderer
  // does not hold it. Without a process the test is skipped.
  if (next && process && !process->contains(next->id)) return true;
  // Owners are compared as pointers; two web pages both have null and so stay in their browsing
  // instance.
  return current != next;
}

}  // namespace extensions
