#pragma once

#include "platform/content/qt/engine_feature.h"

namespace content {

// Puts the forms world into every frame of every page, and carries what it reports to the page's
// FormWatcher.
class Forms final : public EngineFeature {
 public:
  void TargetAttached(DevToolsTarget& target) override;
};

}  // namespace content
