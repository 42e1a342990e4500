#pragma once

#include "platform/content/qt/engine_feature.h"

namespace content {

// Takes to the embedder what a page asks to be allowed: devices, notifications, the pointer, more
// storage, and URLs that only another program can open.
class Permissions : public EngineFeature {
 public:
  void PageCreated(EnginePage& page) override;
  void TargetAttached(DevToolsTarget& target) override;
};

}  // namespace content
