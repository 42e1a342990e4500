#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/content/qt/engine_feature.h"

namespace content {

// Keeps the frames and workers of a profile on its emulated network conditions and its choice of
// content encodings, which the engine takes target by target.
class NetworkOverrides : public EngineFeature {
 public:
  void TargetAttached(DevToolsTarget& target) override;

 private:
  class Follower;

  // By the protocol's browser context id; workers that pages share have nothing else to go by.
  std::map<std::string, std::weak_ptr<EngineProfile>> profiles_;
};

}  // namespace content
