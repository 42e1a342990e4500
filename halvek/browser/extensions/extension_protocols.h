#pragma once

#include "platform/content/extension_resources.h"
#include "platform/extensions/extension.h"

namespace extensions {

// Serves an enabled extension's files to its own pages and to the application, and to anyone else
// only those that its manifest makes web-accessible.
class ExtensionProtocols : public content::ExtensionResources {
 public:
  // Registers the one instance, the first time.
  static void EnsureRegistered();

  // What serves `url` of `extension` to `initiator`.
  static std::optional<content::ExtensionResource> GetResourceOf(
      const Extension& extension, const GURL& url, const std::optional<GURL>& initiator);

  // content::ExtensionResources:
  std::optional<content::ExtensionResource> GetResource(
      content::BrowserContext& context, const GURL& url,
      const std::optional<GURL>& initiator) override;
};

}  // namespace extensions
