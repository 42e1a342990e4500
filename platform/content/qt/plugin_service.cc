/*
 * Turns Pepper plug-ins away: registering one only logs a warning, and the question whether one
 * can load is always answered with no.
 */
#include "platform/content/plugin_service.h"

#include "platform/base/logging.h"

namespace content {

void RegisterPepperPlugin(const PepperPluginInfo& plugin) {
  LOG(WARNING) << "Plug-ins are unavailable: " << plugin.description << " (" << plugin.path.string()
               << ") is not loaded";
}

bool CanLoadPepperPlugin(const PepperPluginInfo& plugin) { return false; }

}  // namespace content
