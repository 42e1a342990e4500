#pragma once

#include "platform/content/qt/engine_feature.h"

namespace content {

// Takes the engine's questions about certificates to the context's verifier or to the embedder.
class Certificates : public EngineFeature {
 public:
  void PageCreated(EnginePage& page) override;
};

}  // namespace content
