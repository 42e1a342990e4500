#include "chromium_src/chrome/browser/ui/webui/chrome_web_ui_controller_factory.h"

ChromeWebUIControllerFactory& ChromeWebUIControllerFactory::GetInstance() {
  static ChromeWebUIControllerFactory instance;
  return instance;
}

bool ChromeWebUIControllerFactory::UseWebUIForURL(const GURL& url) const {
  return url.SchemeIs("chrome") && url.host() == "halvek";
}

content::URLDataSource* ChromeWebUIControllerFactory::GetDataSourceForURL(const GURL& url) {
  return UseWebUIForURL(url) ? &files_ : nullptr;
}
