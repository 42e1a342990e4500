#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/gurl.h"

namespace content {

class BrowserContext;

// Web pages cannot reach "chrome-extension:" URLs, so what an extension lets them load goes by
// this scheme too: "halvek-extension://ID/path" is "chrome-extension://ID/path", served to anyone
// as to a stranger.
inline constexpr char kWebAccessibleScheme[] = "halvek-extension";

// What answers a request for an extension's URL: a file below a folder, or a document that the
// embedder makes up.
struct ExtensionResource {
  std::filesystem::path folder;
  // Inside `folder`, through links too, or the request fails.
  std::string relative_path;
  std::optional<std::string> contents;
  std::string mime_type;  // For `contents`.
};

// Decides which extension URLs are served, and from where.
class ExtensionResources {
 public:
  // `resources` must outlive the last page.
  static void Register(ExtensionResources& resources);
  static ExtensionResources* Get();

  virtual ~ExtensionResources() = default;

  // Nothing refuses the request. `initiator` is the origin of the document that asked, or
  // nothing for a load that the embedder started; an opaque origin is an invalid URL.
  virtual std::optional<ExtensionResource> GetResource(BrowserContext& context, const GURL& url,
                                                       const std::optional<GURL>& initiator) = 0;
};

}  // namespace content
