#include "platform/content/qt/certificates.h"
#include "platform/content/qt/downloads.h"
#include "platform/content/qt/engine_feature.h"
#include "platform/content/qt/logins.h"
#include "platform/content/qt/network_overrides.h"
#include "platform/content/qt/page_dialogs.h"
#include "platform/content/qt/permissions.h"
#include "platform/content/qt/privileged_pages.h"
#include "platform/content/qt/protocol_handler_requests.h"
#include "platform/content/qt/request_interceptor.h"

namespace content {

std::vector<std::unique_ptr<EngineFeature>> CreateEngineFeatures(Engine& engine) {
  std::vector<std::unique_ptr<EngineFeature>> features;
  features.push_back(std::make_unique<ProtocolHandlerRequests>());
  features.push_back(std::make_unique<PrivilegedPages>());
  features.push_back(std::make_unique<PageDialogs>());
  features.push_back(std::make_unique<RequestInterceptor>(engine));
  features.push_back(std::make_unique<Certificates>());
  features.push_back(std::make_unique<Downloads>());
  features.push_back(std::make_unique<Logins>());
  features.push_back(std::make_unique<NetworkOverrides>());
  features.push_back(std::make_unique<Permissions>());
  return features;
}

}  // namespace content
