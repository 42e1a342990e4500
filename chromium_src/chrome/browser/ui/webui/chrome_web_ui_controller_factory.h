#pragma once

#include "chromium_src/chrome/browser/ui/webui/halvek_file_data_source.h"
#include "platform/content/web_ui_controller_factory.h"

// Knows one family of privileged pages: those under "chrome://halvek/".
class ChromeWebUIControllerFactory : public content::WebUIControllerFactory {
 public:
  static ChromeWebUIControllerFactory& GetInstance();

  bool UseWebUIForURL(const GURL& url) const;

  // content::WebUIControllerFactory:
  content::URLDataSource* GetDataSourceForURL(const GURL& url) override;

 private:
  HalvekFileDataSource files_;
};
