#pragma once

#include <string>
#include <vector>

// The engine learns of these when it starts, and of no later change.
namespace content {

// Gives the scheme's URLs a host, an origin and relative references.
void AddStandardScheme(const std::string& scheme);
// Of the standard schemes, those whose pages count as secure and may have service workers.
void SetServiceWorkerSchemes(std::vector<std::string> schemes);

// For the backend.
void RegisterCustomSchemes();

}  // namespace content
