/*
 * Declares the call that puts the embedder's web preferences onto a Qt page.
 */
#pragma once

#include "platform/content/web_preferences.h"

class QWebEnginePage;

namespace content {

void ApplyWebPreferences(const WebPreferences& preferences, QWebEnginePage& page);

}  // namespace content
