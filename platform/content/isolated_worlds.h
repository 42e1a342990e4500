#pragma once

#include <string>
#include <vector>

namespace content {

class BrowserContext;

// A script that runs in a world of its own in every document: its globals are hidden from the
// document's scripts and from other worlds, and the document's DOM is shared. The world's scripts
// find the binding kExtensionBindingName on their global object.
struct IsolatedWorld {
  // Also the name of the world's script contexts. Empty for the document's own world, where the
  // script runs after the one that hides the binding from all but extensions' pages.
  std::string name;
  // Runs when a document is created, before its own scripts and before it has an element.
  std::string source;

  bool operator==(const IsolatedWorld&) const = default;
};

// The worlds of every frame of the context's pages, from their next document on. Replaces those
// that were set before: a world that is left out runs in no later document.
void SetIsolatedWorlds(BrowserContext& context, std::vector<IsolatedWorld> worlds);

}  // namespace content
