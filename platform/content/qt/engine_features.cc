/*
 * Builds the list of features that the Engine constructor stores and NotifyFeatures() later walks
 * from front to back. Each constructor runs as its line is reached, so the order here is also that
 * of any schemes they register and first commands they send.
 */
#include "platform/content/qt/engine_feature.h"
#include "platform/content/qt/extensions/extension_scheme.h"
#include "platform/content/qt/extensions/isolated_worlds.h"
#include "platform/content/qt/forms/forms.h"
#include "platform/content/qt/network/certificates.h"
#include "platform/content/qt/network/downloads.h"
#include "platform/content/qt/network/logins.h"
#include "platform/content/qt/network/network_overrides.h"
#include "platform/content/qt/network/request_interceptor.h"
#include "platform/content/qt/page/notifications.h"
#include "platform/content/qt/page/page_dialogs.h"
#include "platform/content/qt/page/permissions.h"
#include "platform/content/qt/page/protocol_handler_requests.h"
#include "platform/content/qt/privileged/privileged_pages.h"
#include "platform/content/qt/spelling/spelling.h"
#include "platform/content/qt/tracing/engine_tracing.h"

namespace content {

std::vector<std::unique_ptr<EngineFeature>> CreateEngineFeatures(Engine& engine) {
  std::vector<std::unique_ptr<EngineFeature>> features;
  // The first entry hears of a new profile, page or target before the others, and Forms hears
  // last. Moving a line therefore changes whose commands reach a new target first.
  features.push_back(std::make_unique<ProtocolHandlerRequests>());
  features.push_back(std::make_unique<PrivilegedPages>());
  features.push_back(std::make_unique<PageDialogs>());
  // The engine passed here is still in its constructor: its channel, browser session and target
  // registry exist, but its own feature list is empty until this function returns.
  features.push_back(std::make_unique<RequestInterceptor>(engine));
  features.push_back(std::make_unique<Certificates>());
  features.push_back(std::make_unique<Downloads>());
  features.push_back(std::make_unique<Logins>());
  features.push_back(std::make_unique<NetworkOverrides>());
  features.push_back(std::make_unique<Permissions>());
  features.push_back(std::make_unique<EngineTracing>(engine));
  features.push_back(std::make_unique<Spelling>());
  features.push_back(std::make_unique<Notifications>());
  features.push_back(std::make_unique<IsolatedWorlds>());
  features.push_back(std::make_unique<WebAccessibleResources>());
  features.push_back(std::make_unique<Forms>());
  return features;
}

}  // namespace content
