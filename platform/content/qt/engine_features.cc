#include "platform/content/qt/engine_feature.h"

namespace content {

std::vector<std::unique_ptr<EngineFeature>> CreateEngineFeatures(Engine& engine) {
  std::vector<std::unique_ptr<EngineFeature>> features;
  return features;
}

}  // namespace content
