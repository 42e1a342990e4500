/*
 * Creates each client through an overridable factory and stores it before handing it on, since
 * ownership stays here while the engine uses the object.
 */
#include "sanvo/common/main_delegate.h"

namespace sanvo {

void MainDelegate::BasicStartupComplete() {
  content_client_ = CreateContentClient();
  content::SetContentClient(*content_client_);
}

content::ContentBrowserClient& MainDelegate::CreateContentBrowserClient() {
  browser_client_ = CreateBrowserClient();
  return *browser_client_;
}

std::unique_ptr<ContentClient> MainDelegate::CreateContentClient() {
  return std::make_unique<ContentClient>();
}

}  // namespace sanvo
