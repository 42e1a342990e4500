#include "halvek/browser/extensions/extension_id.h"
#include "halvek/browser/extensions/extension_loader.h"
#include "platform/base/logging.h"

// The input is a manifest, and a text with messages in it.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::string_view input(data, size);
  const base::Value manifest = base::Value::parse(input, nullptr, false, true);
  if (manifest.is_discarded()) return 0;
  const extensions::ExtensionResult result = extensions::CreateExtension(
      "/nonexistent/extension", extensions::Extension::Location::kUnpacked, manifest, 0);
  CHECK(!result.extension != result.error.empty());
  if (!result.extension) return 0;

  extensions::Extension& extension = *result.extension;
  CHECK(extensions::IdIsValid(extension.id));
  CHECK(!extension.name.empty());
  CHECK(extension.url().is_valid());
  for (const extensions::ContentScript& script : extension.content_scripts) {
    CHECK(!script.matches.empty());
    CHECK(!script.js.empty() || !script.css.empty());
    script.MatchesURL(GURL("https://a.test/x?y"));
  }
  // Nothing that the manifest names is there, so it is all refused, and nothing is read.
  const std::string error = extensions::ValidateExtension(extension);
  CHECK(error.empty() == (extension.content_scripts.empty() && !extension.has_background_page()));
  extension.messages = {{"a", std::string(input.substr(0, 64))}};
  extensions::LocalizeText(extension, input);
  extension.IsWebAccessible(input);
  return 0;
}
