#pragma once

#include "platform/content/qt/engine_feature.h"

namespace content {

// Hands the notifications of a profile's pages to the embedder's notification service. The engine
// would drop those of an origin that it has not been told to allow, so every origin that a page
// commits is allowed, and the service decides about each notification.
class Notifications : public EngineFeature {
 public:
  void ProfileCreated(EngineProfile& profile) override;
  void TargetAttached(DevToolsTarget& target) override;
};

}  // namespace content
