#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/values.h"
#include "platform/extensions/extension.h"

namespace extensions {

// Each gives what it made, or the error text that scripts are shown. They read files, and belong
// on the file thread.

struct ManifestResult {
  std::optional<base::Value> manifest;
  std::string error;
};
// Reads "manifest.json" in `folder`.
ManifestResult LoadManifest(const std::filesystem::path& folder);

struct ExtensionResult {
  std::shared_ptr<Extension> extension;
  std::string error;
};
// Reads what the manifest declares. Unknown permissions become install warnings.
ExtensionResult CreateExtension(const std::filesystem::path& folder, Extension::Location location,
                                const base::Value& manifest, int flags);

// Whether every file that the manifest names is there, inside the folder. Empty when so.
std::string ValidateExtension(const Extension& extension);

// Reads the messages of the locale that best fits `locale`, such as "en-US", else of the default
// locale. Empty when the extension has none, or they could be read.
std::string ReadMessages(Extension& extension, std::string_view locale);

// Reads the files of the content scripts into them, with the messages of their style sheets filled
// in. Empty when all could be read.
std::string ReadContentScripts(Extension& extension);

// "__MSG_name__" in `text` becomes the message of that name, or nothing.
std::string LocalizeText(const Extension& extension, std::string_view text);

}  // namespace extensions
