#pragma once

#include "platform/content/qt/engine_feature.h"

class QWebEngineUrlRequestJob;

namespace content {

class EngineProfile;

// Serves the web-accessible files of extensions to every page, under kWebAccessibleScheme.
class WebAccessibleResources : public EngineFeature {
 public:
  WebAccessibleResources();

  // EngineFeature:
  void ProfileCreated(EngineProfile& profile) override;
};

// Answers the requests for extensions' files, which come to the handler of privileged pages under
// the same scheme. Files are read on the file thread.
void ServeExtensionResource(EngineProfile& profile, QWebEngineUrlRequestJob& job,
                            bool is_awaited_by_application);

}  // namespace content
