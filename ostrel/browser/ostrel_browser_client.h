#pragma once

#include <memory>

#include "ostrel/browser/ostrel_resource_dispatcher_host_delegate.h"
#include "sanvo/browser/browser_client.h"

namespace ostrel {

class OstrelBrowserClient : public sanvo::BrowserClient {
 public:
  std::unique_ptr<content::BrowserMainParts> CreateBrowserMainParts() override;
  void OverrideWebkitPrefs(content::WebContents& page, content::WebPreferences& prefs) override;
  content::ResourceDispatcherHostDelegate& GetResourceDispatcherHostDelegate() override {
    return resource_dispatcher_host_delegate_;
  }
  bool AllowsMoreQuota() const override { return true; }
  std::shared_ptr<content::AccessTokenStore> CreateAccessTokenStore() override;

  // These go to `app`. Without it the request gets no certificate and no exception.
  void AllowCertificateError(content::WebContents* page, const content::CertificateError& error,
                             ErrorCallback done) override;
  void SelectClientCertificate(content::WebContents* page, const std::string& server,
                               const std::vector<net::X509Certificate>& candidates,
                               SelectionCallback done) override;

 protected:
  std::string GetNotificationSenderName() const override;

 private:
  OstrelResourceDispatcherHostDelegate resource_dispatcher_host_delegate_;
};

}  // namespace ostrel
