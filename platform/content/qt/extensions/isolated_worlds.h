#pragma once

#include "platform/content/qt/engine_feature.h"

namespace content {

// Gives each target with frames the isolated worlds of its profile, before its first document, and
// with them the bridge of extensions' contexts.
class IsolatedWorlds : public EngineFeature {
 public:
  // EngineFeature:
  void TargetAttached(DevToolsTarget& target) override;
};

}  // namespace content
