#pragma once

#include "platform/content/web_ui_controller_factory.h"

// Answers "chrome://halvek/PATH" with the file "/PATH", which may lie in an archive.
class HalvekFileDataSource : public content::URLDataSource {
 public:
  // content::URLDataSource:
  std::string GetMimeType(const std::string& path) const override;
  void StartDataRequest(const std::string& path, GotDataCallback done) override;
};
