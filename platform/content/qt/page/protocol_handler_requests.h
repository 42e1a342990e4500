#pragma once

#include "platform/content/qt/engine_feature.h"

namespace content {

// Passes a page's calls of navigator.registerProtocolHandler on to its delegate.
class ProtocolHandlerRequests : public EngineFeature {
 public:
  void PageCreated(EnginePage& page) override;
};

}  // namespace content
