#include "ostrel/browser/ostrel_browser_client.h"

#include "chromium_src/chrome/browser/browser_process_impl.h"
#include "ostrel/browser/api/ostrel_api_app.h"
#include "ostrel/browser/browser.h"
#include "ostrel/browser/ostrel_access_token_store.h"
#include "ostrel/browser/ostrel_browser_main_parts.h"
#include "ostrel/browser/web_contents_preferences.h"

namespace ostrel {

std::unique_ptr<content::BrowserMainParts> OstrelBrowserClient::CreateBrowserMainParts() {
  return std::make_unique<OstrelBrowserMainParts>();
}

void OstrelBrowserClient::OverrideWebkitPrefs(content::WebContents& page,
                                              content::WebPreferences& prefs) {
  WebContentsPreferences::OverrideWebkitPrefs(page, prefs);
}

std::shared_ptr<content::AccessTokenStore> OstrelBrowserClient::CreateAccessTokenStore() {
  const std::optional<GURL> service_url = OstrelAccessTokenStore::GetServiceURL();
  return service_url ? std::make_shared<OstrelAccessTokenStore>(*service_url) : nullptr;
}

std::string OstrelBrowserClient::GetNotificationSenderName() const {
  return Browser::Get().GetName();
}

void OstrelBrowserClient::AllowCertificateError(content::WebContents* page,
                                                const content::CertificateError& error,
                                                ErrorCallback done) {
  CertificateDelegate* const app = BrowserProcessImpl::Get().app();
  if (!app) return done(content::CertificateRequestResult::kDeny);
  app->AllowCertificateError(page, error, std::move(done));
}

void OstrelBrowserClient::SelectClientCertificate(
    content::WebContents* page, const std::string& server,
    const std::vector<net::X509Certificate>& candidates, SelectionCallback done) {
  CertificateDelegate* const app = BrowserProcessImpl::Get().app();
  if (app && !candidates.empty())
    app->SelectClientCertificate(page, server, candidates, std::move(done));
}

}  // namespace ostrel
