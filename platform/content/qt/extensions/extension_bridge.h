#pragma once

#include "platform/content/qt/engine_feature.h"

namespace content {

// Carries the messages of extensions' script contexts in every page and frame: from them through
// a binding of the protocol, which names the calling context, and back by evaluating in it.
class ExtensionBridge : public EngineFeature {
 public:
  // EngineFeature:
  void TargetAttached(DevToolsTarget& target) override;
};

}  // namespace content
