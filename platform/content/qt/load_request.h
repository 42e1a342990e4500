#pragma once

#include "platform/content/navigation_controller.h"

namespace content {

class EnginePage;

// Hands a load of the embedder's to the engine.
void SendLoadRequest(EnginePage& page, const NavigationController::LoadURLParams& params);

}  // namespace content
