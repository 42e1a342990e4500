#pragma once

#include <string>

#include "ostrel/renderer/renderer_context.h"

namespace ostrel {

// Decides which modules and native handlers a script context gets.
class OstrelExtensionsDispatcherDelegate {
 public:
  void RegisterNativeHandlers(RendererContext& context) const;

  // lumeth/renderer/init.js, with the modules and what it must know about the context.
  std::string GetStartScript(const RendererContext& context);

 private:
  void PopulateSourceMap();

  // Read when the first context needs them.
  std::string init_source_;
  std::string module_sources_;
};

}  // namespace ostrel
