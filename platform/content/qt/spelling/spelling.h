#pragma once

#include "platform/content/qt/engine_feature.h"

namespace content {

// Checks the spelling of editable text in every profile, in the language of the locale.
class Spelling final : public EngineFeature {
 public:
  Spelling();

  void ProfileCreated(EngineProfile& profile) override;
};

}  // namespace content
