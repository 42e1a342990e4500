#pragma once

#include "platform/content/qt/engine_feature.h"

namespace content {

// Takes pages' JavaScript dialogs and file choosers to their delegates.
class PageDialogs final : public EngineFeature {
 public:
  PageDialogs();

  void PageCreated(EnginePage& page) override;
};

}  // namespace content
