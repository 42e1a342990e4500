#pragma once

#include <string>

#include "ostrel/browser/ostrel_browser_client.h"

namespace halvek {

// The browser client that the executable really uses.
class HalvekContentBrowserClient : public ostrel::OstrelBrowserClient {
 public:
  static void SetApplicationLocale(std::string locale);

  std::string GetApplicationLocale() const override { return locale_; }
  std::string GetAcceptLangs() const override { return GetApplicationLocale(); }
  content::PlatformNotificationService* GetPlatformNotificationService() override;

 private:
  std::string locale_;
};

}  // namespace halvek
