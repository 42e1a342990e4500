#pragma once

#include "platform/content/qt/engine_feature.h"

namespace content {

// Turns the engine's downloads into items of their context's DownloadManager.
class Downloads : public EngineFeature {
 public:
  void ProfileCreated(EngineProfile& profile) override;
  void PageCreated(EnginePage& page) override;
  void TargetAttached(DevToolsTarget& target) override;
};

}  // namespace content
