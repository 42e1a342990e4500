/*
 * Turns a request for an extension URL into either a file in the extension's folder or a
 * background page built in memory. GetResource finds the enabled extension through the registry,
 * and GetResourceOf then decides on access before it picks the content.
 */
#include "halvek/browser/extensions/extension_protocols.h"

#include "halvek/browser/extensions/extension_registry.h"
#include "platform/base/url_util.h"

namespace extensions {
namespace {

// Each input character is handled once, so the ampersands this adds are not escaped again: a"b
// becomes a&quot;b.
std::string EscapeAttribute(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The page that runs an extension's background scripts, in their order.
std::string GeneratedBackgroundPage(const Extension& extension) {
  std::string page = "<!DOCTYPE html>\n<body>\n";
  for (const std::string& script : extension.background_scripts)
    page += "<script src=\"" + EscapeAttribute(script) + "\"></script>\n";
  return page + "</body>\n";
}

}  // namespace

void ExtensionProtocols::EnsureRegistered() {
  // Allocated once and never deleted, so the reference given to Register stays valid until the
  // process ends.
  static ExtensionProtocols& protocols = *new ExtensionProtocols;
  content::ExtensionResources::Register(protocols);
}

std::optional<content::ExtensionResource> ExtensionProtocols::GetResource(
    content::BrowserContext& context, const GURL& url, const std::optional<GURL>& initiator) {
  const auto extension = ExtensionRegistry::Get(context).GetEnabledExtensionForURL(url);
  return extension ? GetResourceOf(*extension, url, initiator) : std::nullopt;
}

std::optional<content::ExtensionResource> ExtensionProtocols::GetResourceOf(
    const Extension& extension, const GURL& url, const std::optional<GURL>& initiator) {
  // Decoding comes before the slashes are stripped, so the access check and the file lookup see
  // the same relative path: "/img/a%20b.png" becomes "img/a b.png".
  std::string path = base::PercentDecode(url.path());
  while (path.starts_with('/')) path.erase(0, 1);

  // A request without an initiator counts as the extension's own and skips the web-accessible
  // check.
  const bool is_own =
      !initiator || (initiator->SchemeIs(kExtensionScheme) && initiator->host() == extension.id);
  if (!is_own && !extension.IsWebAccessible(path)) return std::nullopt;

  // Without background scripts this name is treated as an ordinary file of the extension.
  if (path == Extension::kGeneratedBackgroundPage && !extension.background_scripts.empty()) {
    return content::ExtensionResource{.contents = GeneratedBackgroundPage(extension),
                                      .mime_type = "text/html"};
  }
  return content::ExtensionResource{.folder = extension.path, .relative_path = path};
}

}  // namespace extensions
