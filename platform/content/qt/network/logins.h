#pragma once

#include "platform/content/qt/engine_feature.h"

namespace content {

// Takes demands for credentials to the embedder. Qt wants them answered at once, so they are caught
// before it hears of them, by intercepting requests.
class Logins : public EngineFeature {
 public:
  void ProfileCreated(EngineProfile& profile) override;
  void PageCreated(EnginePage& page) override;
};

}  // namespace content
