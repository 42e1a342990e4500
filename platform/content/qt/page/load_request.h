#pragma once

#include "platform/content/navigation_controller.h"
#include "platform/content/qt/devtools/devtools_session.h"

namespace content {

class EnginePage;

// Hands a load of the embedder's to the engine. `done` gets the reply to Page.navigate.
void SendLoadRequest(EnginePage& page, const NavigationController::LoadURLParams& params,
                     DevToolsSession::ReplyCallback done = nullptr);

}  // namespace content
